import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { movePageToRoot, movePageUnder, reorderPages } from "./pageMoves";
import { page, seedPages, tableRows, type TableRow } from "./testing/pageTable";

let host: HeadlessHost;
beforeEach(async () => {
  host = await startHeadlessHost();
  // a ─ a1 ─ a11     b (orders of b's children: 0 and 4)
  //   └ a2           ├ b0
  // c (order 7)      └ b4
  await seedPages([
    page("a", { sort_order: 0 }),
    page("a1", { parent_id: "a", sort_order: 0 }),
    page("a11", { parent_id: "a1", sort_order: 0 }),
    page("a2", { parent_id: "a", sort_order: 1 }),
    page("b", { sort_order: 1 }),
    page("b0", { parent_id: "b", sort_order: 0 }),
    page("b4", { parent_id: "b", sort_order: 4 }),
    page("c", { sort_order: 7 }),
    page("orphan", { parent_id: "gone", sort_order: 2 }),
    page("loop1", { parent_id: "loop2" }),
    page("loop2", { parent_id: "loop1" }),
  ]);
});
afterEach(async () => {
  await host.stop();
});

function changedRows(before: TableRow[], after: TableRow[]): TableRow[] {
  return after.filter((row, index) => JSON.stringify(row) !== JSON.stringify(before[index]));
}

describe("movePageUnder", () => {
  it.each([
    { name: "a top-level page onto another page", page: "c", target: "b", order: 5 },
    { name: "a child onto a page elsewhere", page: "a2", target: "b", order: 5 },
    { name: "onto a page without children", page: "b0", target: "c", order: 0 },
    { name: "onto a page in a parent cycle", page: "c", target: "loop1", order: 1 },
    { name: "an orphan onto a page", page: "orphan", target: "a11", order: 0 },
  ])("$name: last child with order $order", async ({ page: pageId, target, order }) => {
    const before = await tableRows();
    const started = Date.now();
    await expect(movePageUnder(pageId, target)).resolves.toBe(true);
    const changed = changedRows(before, await tableRows());
    expect(changed).toEqual([{ id: pageId, parent_id: target, sort_order: order, updated_at: expect.any(Number) }]);
    expect(changed[0]?.updated_at).toBeGreaterThanOrEqual(started);
  });

  it.each([
    { name: "onto itself", page: "a", target: "a", error: "不能把页面拖进自己" },
    { name: "a missing page", page: "gone", target: "a", error: "页面不存在" },
    { name: "onto a missing page", page: "a", target: "gone", error: "页面不存在" },
    { name: "onto its own child", page: "a", target: "a1", error: "不能拖进自己的子页面" },
    { name: "onto its own grandchild", page: "a", target: "a11", error: "不能拖进自己的子页面" },
  ])("$name is refused with $error", async ({ page: pageId, target, error }) => {
    const before = await tableRows();
    await expect(movePageUnder(pageId, target)).rejects.toThrow(error);
    expect(await tableRows()).toEqual(before);
  });

  it("onto its current parent answers false and writes nothing", async () => {
    const before = await tableRows();
    await expect(movePageUnder("a1", "a")).resolves.toBe(false);
    expect(await tableRows()).toEqual(before);
  });
});

describe("movePageToRoot", () => {
  it.each([
    { name: "a child", page: "a11", order: 8 },
    { name: "an orphan, whose parent id is still set", page: "orphan", order: 8 },
    { name: "a page of a parent cycle", page: "loop1", order: 8 },
  ])("$name becomes the last top-level page", async ({ page: pageId, order }) => {
    const before = await tableRows();
    await expect(movePageToRoot(pageId)).resolves.toBe(true);
    expect(changedRows(before, await tableRows())).toEqual([
      { id: pageId, parent_id: null, sort_order: order, updated_at: expect.any(Number) },
    ]);
  });

  it("a top-level page answers false and writes nothing; a missing one is refused", async () => {
    const before = await tableRows();
    await expect(movePageToRoot("c")).resolves.toBe(false);
    await expect(movePageToRoot("gone")).rejects.toThrow("页面不存在");
    expect(await tableRows()).toEqual(before);
  });
});

describe("reorderPages", () => {
  it("numbers the given pages in list order with one shared time, others untouched", async () => {
    const before = await tableRows();
    await reorderPages(["c", "a", "b"]);
    const changed = changedRows(before, await tableRows());
    expect(changed.map(({ id, sort_order }) => [id, sort_order])).toEqual([
      ["a", 1],
      ["b", 2],
      ["c", 0],
    ]);
    expect(new Set(changed.map((row) => row.updated_at)).size).toBe(1);
  });

  it("does nothing for an empty list", async () => {
    const before = await tableRows();
    await reorderPages([]);
    expect(await tableRows()).toEqual(before);
  });
});
