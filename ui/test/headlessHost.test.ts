import { afterEach, describe, expect, it } from "vitest";
import { invoke } from "../host";
import { makeHostHome, removeHostHome, startHeadlessHost, type HeadlessHost } from "./headlessHost";

let host: HeadlessHost | undefined;
afterEach(async () => {
  await host?.stop();
  host = undefined;
});

describe("the headless host", () => {
  it("answers the page's calls with the real services and keeps data across a restart", async () => {
    const home = makeHostHome();
    host = await startHeadlessHost({ home });
    expect(await invoke("plugin:app|version")).toBe("0.2.1");
    const db = await invoke<string>("plugin:sql|load", { db: "sqlite:papyra.db" });
    await invoke("plugin:sql|execute", {
      db,
      query: "INSERT INTO pages (id, title, created_at, updated_at) VALUES ($1, $2, 1, 1)",
      values: ["p1", "第一页"],
    });
    await expect(invoke("plugin:window|set_title", { label: "main", value: "x" })).rejects.toBe(
      "Command plugin:window|set_title not allowed by ACL",
    );

    await host.stop();
    host = await startHeadlessHost({ home });
    const rows = await invoke<{ title: string }[]>("plugin:sql|select", {
      db: "sqlite:papyra.db",
      query: "SELECT title FROM pages",
      values: [],
    });
    expect(rows).toEqual([{ title: "第一页" }]);
    await host.stop();
    host = undefined;
    removeHostHome(home);
  });
});
