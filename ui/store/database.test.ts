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

describe("select in the desktop shell", () => {
  let host: HeadlessHost;
  beforeEach(async () => {
    host = await startHeadlessHost();
  });
  afterEach(async () => {
    await host.stop();
  });

  it("shares an identical select in flight, never one sent before a write, and gives each caller its own rows", async () => {
    vi.resetModules();
    const { execute, select } = await import("./database");
    await execute("CREATE TABLE t (n INTEGER)");
    await execute("INSERT INTO t VALUES (1)");
    const calls = watchHostCalls();
    const query = "SELECT n FROM t ORDER BY n";

    // The first caller changes its rows as soon as it has them.
    const first = select<{ n: number }>(query).then((rows) => {
      rows[0] = { n: 99 };
      rows.push({ n: -1 });
      return rows;
    });
    const joined = select<{ n: number }>(query);
    const otherValues = select<{ n: number }>(query, [1]);
    const write = execute("INSERT INTO t VALUES (2)");
    const afterWrite = select<{ n: number }>(query);
    const [a, b, c, , d] = await Promise.all([first, joined, otherValues, write, afterWrite]);

    expect(a).toEqual([{ n: 99 }, { n: -1 }]);
    expect(b).toEqual([{ n: 1 }]);
    expect(c).toEqual([{ n: 1 }]);
    expect(d).toEqual([{ n: 1 }, { n: 2 }]);
    expect(calls.map((call) => call.cmd)).toEqual([
      "plugin:sql|select",
      "plugin:sql|select",
      "plugin:sql|execute",
      "plugin:sql|select",
    ]);

    // Once answered, the same select is asked again.
    await expect(select(query)).resolves.toEqual([{ n: 1 }, { n: 2 }]);
    expect(calls).toHaveLength(5);
  });
});
