import { afterEach, describe, expect, it } from "vitest";
import { invoke } from "../host";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { exchangeRawLines, makeHostHome, removeHostHome, startHeadlessHost, type HeadlessHost } from "./headlessHost";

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

  // It once aborted on an id or command of the wrong type and wrote an empty
  // file for a body that was no Base64.
  it("answers lines the bridge would never send with errors and stays up", async () => {
    const home = makeHostHome();
    const file = join(home, ".local/share/com.papyra.local/x.bin");
    const deep = `${"[".repeat(100_000)}${"]".repeat(100_000)}`;
    const { replies, code } = await exchangeRawLines(home, [
      "not json",
      '{"id": "7", "cmd": "plugin:app|version"}',
      '{"id": -1, "cmd": "plugin:app|version"}',
      '{"id": 1, "cmd": 5}',
      `{"id": 2, "cmd": "plugin:fs|write_file", "body": "not Base64!", "headers": {"path": "${encodeURIComponent(file)}"}}`,
      `{"id": 3, "cmd": "plugin:app|version", "args": {"v": ${deep}}}`,
      '{"id": 4, "cmd": "plugin:app|version", "args": []}',
      '{"id": 5, "cmd": "plugin:app|version"}',
    ]);
    expect(code).toBe(0);
    expect(replies).toEqual([
      { id: null, error: "a line must be one JSON object" },
      { id: null, error: "id must be a whole number of at least 0" },
      { id: -1, error: "id must be a whole number of at least 0" },
      { id: 1, error: "cmd must be a command key" },
      { id: 2, error: "body must be Base64 text" },
      { id: 3, error: "JSON nested deeper than 512 levels" },
      { id: 4, error: "args must be an object" },
      { id: 5, ok: "0.2.1" },
    ]);
    expect(existsSync(file)).toBe(false);
    removeHostHome(home);
  });
});
