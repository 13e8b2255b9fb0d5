import { renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { invoke } from "../host";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { watchHostCalls } from "./testing/pageTable";

// Each case starts with a module that has not loaded the database yet.
async function freshGetDb() {
  vi.resetModules();
  return (await import("./database")).getDb;
}

describe("getDb outside the desktop shell", () => {
  it("fails with the desktop-only error", async () => {
    const getDb = await freshGetDb();
    await expect(getDb()).rejects.toThrow("SQLite 仅在桌面应用中可用");
  });
});

describe("getDb in the desktop shell", () => {
  let host: HeadlessHost;
  beforeEach(async () => {
    host = await startHeadlessHost();
  });
  afterEach(async () => {
    await host.stop();
  });

  it("gives every caller, early or late, the one load", async () => {
    const getDb = await freshGetDb();
    const calls = watchHostCalls();
    expect(await Promise.all([getDb(), getDb()])).toEqual(["sqlite:papyra.db", "sqlite:papyra.db"]);
    expect(await getDb()).toBe("sqlite:papyra.db");
    expect(calls).toEqual([{ cmd: "plugin:sql|load", args: { db: "sqlite:papyra.db" } }]);
  });

  it("keeps a failed load and does not load again", async () => {
    // Closed, and with a file where its folder was, the database cannot be opened again.
    await invoke("plugin:sql|close", { db: "sqlite:papyra.db" });
    const folder = join(host.home, ".config/com.papyra.local");
    renameSync(folder, `${folder}.away`);
    writeFileSync(folder, "");

    const getDb = await freshGetDb();
    const calls = watchHostCalls();
    const first = await getDb().catch((error: unknown) => error);
    expect(first).toBe("Couldn't create app config dir");
    await expect(getDb()).rejects.toBe(first);
    expect(calls.map((call) => call.cmd)).toEqual(["plugin:sql|load"]);
  });
});
