import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { listPages } from "./pageQueries";
import { replaceAllPages } from "./replaceAllPages";
import { page, seedPages, sqlSelect, statements, watchHostCalls } from "./testing/pageTable";

let host: HeadlessHost;
beforeEach(async () => {
  host = await startHeadlessHost();
  await seedPages([page("old1"), page("old2", { parent_id: "old1" })]);
});
afterEach(async () => {
  await host.stop();
});

async function foreignKeysOn(): Promise<boolean> {
  const [row] = await sqlSelect<{ foreign_keys: number }>("PRAGMA foreign_keys");
  return row?.foreign_keys === 1;
}

/** Ids in the order the rows were inserted. */
async function insertionOrder(): Promise<string[]> {
  return (await sqlSelect<{ id: string }>("SELECT id FROM pages ORDER BY rowid")).map((row) => row.id);
}

describe("replaceAllPages", () => {
  it("replaces every page, every value kept, parents inserted before their children", async () => {
    const restored = [
      page("grandchild", { parent_id: "child", sort_order: 2, created_at: 7, updated_at: 9 }),
      page("child", { parent_id: "root", title: "子页", icon: "📚", is_pinned: true }),
      page("root", { cover: '{"type":"gradient","id":"g"}', content: '{"type":"doc","content":[]}' }),
      page("second-root", { sort_order: 1 }),
    ];
    await replaceAllPages(restored);
    expect(await insertionOrder()).toEqual(["root", "second-root", "child", "grandchild"]);
    const byId = new Map((await listPages()).map((p) => [p.id, p]));
    for (const p of restored) expect(byId.get(p.id)).toEqual(p);
    expect(byId.size).toBe(4);
    expect(await foreignKeysOn()).toBe(true);
  });

  it("puts a page whose parent is not restored at the top level", async () => {
    await replaceAllPages([page("lost", { parent_id: "old1" })]);
    expect((await listPages()).map((p) => [p.id, p.parent_id])).toEqual([["lost", null]]);
  });

  it("inserts pages of a parent cycle with their parent ids, which needs the foreign keys off", async () => {
    const cycle = [page("a", { parent_id: "b" }), page("b", { parent_id: "a" }), page("self", { parent_id: "self" })];
    await replaceAllPages(cycle);
    expect((await listPages()).map((p) => [p.id, p.parent_id]).sort()).toEqual([
      ["a", "b"],
      ["b", "a"],
      ["self", "self"],
    ]);
    expect(await foreignKeysOn()).toBe(true);
  });

  it("switches the foreign keys off before the transaction and on after it", async () => {
    const calls = watchHostCalls();
    await replaceAllPages([page("p")]);
    expect(statements(calls)).toEqual([
      "PRAGMA foreign_keys = OFF",
      "BEGIN",
      "DELETE FROM pages",
      "INSERT INTO pages (id, title, content, parent_id, sort_order, is_pinned, icon, cover, created_at, updated_at)\n" +
        "         VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
      "COMMIT",
      "PRAGMA foreign_keys = ON",
    ]);
  });

  it("keeps the old pages when a row fails half-way, passes the error on and leaves no transaction open", async () => {
    const before = await listPages();
    await expect(replaceAllPages([page("new"), page("twice"), page("twice")])).rejects.toMatch(
      /UNIQUE constraint failed/,
    );
    expect(await listPages()).toEqual(before);
    expect(await foreignKeysOn()).toBe(true);

    // A transaction left open would make this one fail to begin.
    await replaceAllPages([page("after")]);
    expect((await listPages()).map((p) => p.id)).toEqual(["after"]);
  });
});
