import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { deletePageTree } from "./deletePageTree";
import { page, seedPages, sqlExecute, tableRows } from "./testing/pageTable";

let host: HeadlessHost;
beforeEach(async () => {
  host = await startHeadlessHost();
});
afterEach(async () => {
  await host.stop();
});

// root ─ c1 ─ g1       other
//      │    └ g2
//      └ c2 ─ g3
const tree = [
  page("root"),
  page("c1", { parent_id: "root" }),
  page("g1", { parent_id: "c1" }),
  page("g2", { parent_id: "c1" }),
  page("c2", { parent_id: "root" }),
  page("g3", { parent_id: "c2" }),
  page("other"),
];

async function remainingIds(): Promise<string[]> {
  return (await tableRows()).map((row) => row.id);
}

describe("deletePageTree", () => {
  it("deletes children before their parent and returns the ids in that order", async () => {
    await seedPages(tree);
    const deleted = await deletePageTree("root");
    expect(deleted).toHaveLength(6);
    expect(deleted.at(-1)).toBe("root");
    for (const [child, parent] of [
      ["g1", "c1"],
      ["g2", "c1"],
      ["g3", "c2"],
      ["c1", "root"],
      ["c2", "root"],
    ]) {
      expect(deleted.indexOf(child as string)).toBeLessThan(deleted.indexOf(parent as string));
    }
    expect(await remainingIds()).toEqual(["other"]);
  });

  it("stops at a failing delete, leaving the page and its ancestors connected", async () => {
    await seedPages(tree);
    await sqlExecute(
      "CREATE TRIGGER refuse_c1 BEFORE DELETE ON pages WHEN old.id = 'c1' BEGIN SELECT RAISE(ABORT, 'c1 is kept'); END",
    );
    await expect(deletePageTree("root")).rejects.toMatch("c1 is kept");
    const rows = await tableRows();
    // c1's children went first; c1 failed, so c2, its child and root were never reached.
    expect(rows.map((row) => row.id)).toEqual(["c1", "c2", "g3", "other", "root"]);
    // No page of the subtree became a top-level page on the way.
    expect(rows.find((row) => row.id === "c1")?.parent_id).toBe("root");
    for (const row of rows) expect(row.parent_id === null || rows.some((p) => p.id === row.parent_id)).toBe(true);
  });

  it.each([
    {
      name: "a page that is its own parent",
      pages: [page("self", { parent_id: "self" })],
      from: "self",
      ids: ["self"],
    },
    {
      name: "a parent cycle",
      pages: [page("a", { parent_id: "b" }), page("b", { parent_id: "a" }), page("under", { parent_id: "b" })],
      from: "a",
      ids: ["under", "b", "a"],
    },
  ])("ends on $name", async ({ pages, from, ids }) => {
    await seedPages([...pages, page("other")]);
    expect(await deletePageTree(from)).toEqual(ids);
    expect(await remainingIds()).toEqual(["other"]);
  });
});
