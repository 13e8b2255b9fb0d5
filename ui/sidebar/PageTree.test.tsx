// The page tree with its drag and drop, wired as the root wires it, against
// the real host: every accepted drop must end as the stored tree, every
// refused one must change nothing.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import {
  page,
  seedPages,
  sqlExecute,
  statements,
  tableRows,
  watchHostCalls,
  type HostCall,
} from "../store/testing/pageTable";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { click, element, waitFor } from "../test/drivers";
import {
  activePageId,
  dragRow,
  fileDrag,
  mountHarness,
  rowOf,
  shownTree,
  unmountHarness,
} from "../test/SidebarHarness";
import { pageDragMimeType } from "./treeDragState";

let host: HeadlessHost | undefined;

// orphan (its parent is gone)      a ─ a1 ─ a11      b      c ─ c1
async function start(dialogAnswers: { message: string }[] = []) {
  host = await startHeadlessHost({ dialogAnswers });
  await seedPages([
    page("a", { sort_order: 0 }),
    page("a1", { parent_id: "a", sort_order: 0 }),
    page("a11", { parent_id: "a1", sort_order: 0 }),
    page("b", { sort_order: 1 }),
    page("c", { sort_order: 2 }),
    page("c1", { parent_id: "c", sort_order: 0 }),
    page("orphan", { parent_id: "gone", sort_order: -1 }),
  ]);
  await mountHarness();
  await waitFor(() => shownTree().length > 0, "the tree");
}

beforeEach(() => {
  host = undefined;
});

afterEach(async () => {
  await unmountHarness();
  await host?.stop();
});

const label = () => element(".sidebar-section-label");
const treeElement = () => element(".page-tree");
const chevron = (title: string) => element<HTMLButtonElement>(".tree-chevron", rowOf(title));

async function expand(...titles: string[]) {
  for (const title of titles) await click(chevron(title));
}

async function parentOf(id: string) {
  return (await tableRows()).find((row) => row.id === id)?.parent_id;
}

/** The statements sent that change the table (the search's own reads left out). */
const writes = (calls: readonly HostCall[]) => statements(calls).filter((query) => !query.startsWith("SELECT"));

/** Every drop marker in the sidebar. */
function markers(): string[] {
  return [...document.querySelectorAll(".is-drop-target, .is-root-drop-zone, .is-root-drop-target, .is-dragging")].map(
    (marked) => `${marked.className}`,
  );
}

describe("rows", () => {
  it("start collapsed where they have children; the chevron toggles, the title only expands and opens", async () => {
    await start();
    expect(shownTree()).toEqual(["orphan@0", "a@0", "b@0", "c@0"]);
    expect(chevron("a").getAttribute("aria-label")).toBe("展开");
    expect(element(".tree-chevron.placeholder", rowOf("b")).tagName).toBe("SPAN");

    await click(chevron("a"));
    expect(shownTree()).toEqual(["orphan@0", "a@0", "a1@1", "b@0", "c@0"]);
    expect(chevron("a").textContent).toBe("▾");
    expect(activePageId()).toBe("");
    await click(chevron("a"));
    expect(shownTree()).toEqual(["orphan@0", "a@0", "b@0", "c@0"]);

    await click(element(".page-tree-label", rowOf("c")));
    expect(shownTree()).toEqual(["orphan@0", "a@0", "b@0", "c@0", "c1@1"]);
    expect(activePageId()).toBe("c");
    expect(rowOf("c").classList).toContain("active");
    await click(element(".page-tree-label", rowOf("c")));
    expect(shownTree()).toEqual(["orphan@0", "a@0", "b@0", "c@0", "c1@1"]);

    expect(rowOf("c").title).toBe("拖到另一个页面上，即可放进该页面");
    expect(rowOf("c1").title).toBe("拖到页面上即可放入；拖到上方「全部页面」或列表空白处，可升为一级");
    expect(rowOf("orphan").title).toBe("拖到另一个页面上，即可放进该页面");
  });

  it("show a title of spaces as it is and an empty one as 无标题", async () => {
    host = await startHeadlessHost();
    await seedPages([page("spaces", { title: "   " }), page("empty", { title: "", sort_order: 1 })]);
    await mountHarness();
    await waitFor(() => shownTree().length === 2, "the tree");
    expect(shownTree()).toEqual(["   @0", "无标题@0"]);
  });
});

describe("dragging a row", () => {
  it("carries the page id under the tree's drag type and marks the dragged row until the drag ends", async () => {
    await start();
    const drag = await dragRow("b");
    expect(drag.started).toBe(true);
    expect(drag.dataTransfer.getData(pageDragMimeType)).toBe("b");
    expect(drag.dataTransfer.effectAllowed).toBe("move");
    expect(rowOf("b").classList).toContain("is-dragging");
    await drag.end();
    expect(markers()).toEqual([]);
  });

  it.each([
    { start: "the expander", pick: (row: HTMLElement) => element(".tree-chevron", row) },
    { start: "the + button", pick: (row: HTMLElement) => element(".icon-btn", row) },
    { start: "the × button", pick: (row: HTMLElement) => element(".icon-btn.danger", row) },
  ])("is cancelled when it starts on $start", async ({ pick }) => {
    await start();
    const drag = await dragRow("a", pick);
    expect(drag.started).toBe(false);
    expect(drag.dataTransfer.getData(pageDragMimeType)).toBe("");
    expect(markers()).toEqual([]);
    expect(await drag.over(rowOf("b"))).toBe(false);
  });
});

describe("dropping on a page", () => {
  it("makes the page the target's last child and opens the target and its ancestors", async () => {
    await start();
    await expand("a");
    const drag = await dragRow("b");
    expect(await drag.over(rowOf("c"))).toBe(true);
    expect(rowOf("c").classList).toContain("is-drop-target");
    // Only one row is marked at a time.
    expect(await drag.over(rowOf("a1"))).toBe(true);
    expect(rowOf("c").classList).not.toContain("is-drop-target");
    expect(rowOf("a1").classList).toContain("is-drop-target");
    await drag.leave(rowOf("a1"), element(".page-tree-title", rowOf("a1")));
    expect(rowOf("a1").classList).toContain("is-drop-target");
    await drag.leave(rowOf("a1"), treeElement());
    expect(rowOf("a1").classList).not.toContain("is-drop-target");

    expect(await drag.dropOn(rowOf("a1"))).toBe(true);
    await waitFor(() => shownTree().includes("b@2"), "the moved row");
    expect(await tableRows()).toContainEqual(expect.objectContaining({ id: "b", parent_id: "a1", sort_order: 1 }));
    expect(shownTree()).toEqual(["orphan@0", "a@0", "a1@1", "a11@2", "b@2", "c@0"]);
    expect(markers()).toEqual([]);
  });

  it("onto a collapsed page shows the moved row in it; the moved page keeps its own collapsed state", async () => {
    await start();
    const drag = await dragRow("a");
    expect(await drag.dropOn(rowOf("c"))).toBe(true);
    await waitFor(() => shownTree().includes("a@1"), "the moved row");
    expect(shownTree()).toEqual(["orphan@0", "b@0", "c@0", "c1@1", "a@1"]);
    expect(chevron("a").getAttribute("aria-label")).toBe("展开");
    expect(await parentOf("a")).toBe("c");
  });

  it.each([
    { name: "itself", dragged: "a", target: "a" },
    { name: "its child", dragged: "a", target: "a1" },
    { name: "its grandchild", dragged: "a", target: "a11" },
    { name: "its current parent", dragged: "a11", target: "a1" },
  ])("is refused onto $name, with no marker and nothing stored", async ({ dragged, target }) => {
    await start();
    await expand("a", "a1");
    const before = await tableRows();
    const calls = watchHostCalls();
    const drag = await dragRow(dragged);
    expect(await drag.over(rowOf(target))).toBe(false);
    expect(rowOf(target).classList).not.toContain("is-drop-target");
    expect(await drag.dropOn(rowOf(target))).toBe(false);
    expect(writes(calls)).toEqual([]);
    expect(await tableRows()).toEqual(before);
  });

  it("that the store refuses shows the refusal and the tree as stored", async () => {
    await start([{ message: "Ok" }]);
    // The page went away after the tree was drawn.
    await sqlExecute("DELETE FROM pages WHERE id = $1", ["b"]);
    const calls = watchHostCalls();
    const drag = await dragRow("b");
    expect(await drag.dropOn(rowOf("c"))).toBe(true);
    await waitFor(() => !shownTree().includes("b@0"), "the tree as stored");
    await waitFor(() => calls.some((call) => call.cmd === "plugin:dialog|message"), "the message");
    expect(calls.find((call) => call.cmd === "plugin:dialog|message")?.args).toEqual({
      message: "页面不存在",
      title: "无法移动页面",
      kind: "error",
    });
  });
});

describe("promotion to the top level", () => {
  it("is offered by the label while a page that has a parent is dragged, and stores it last", async () => {
    await start();
    await expand("a");
    const drag = await dragRow("a1");
    expect(label().classList).toContain("is-root-drop-zone");
    expect(await drag.over(label())).toBe(true);
    expect(label().classList).toContain("is-drop-target");
    await drag.leave(label(), element(".section-label-drop"));
    expect(label().classList).toContain("is-drop-target");
    await drag.leave(label(), treeElement());
    expect(label().classList).not.toContain("is-drop-target");

    expect(await drag.dropOn(label())).toBe(true);
    await waitFor(() => shownTree().includes("a1@0"), "the promoted row");
    expect(shownTree()).toEqual(["orphan@0", "a@0", "b@0", "c@0", "a1@0"]);
    expect(await tableRows()).toContainEqual(expect.objectContaining({ id: "a1", parent_id: null, sort_order: 3 }));
    expect(markers()).toEqual([]);
  });

  it("is taken by the blank tree area away from its side edges", async () => {
    await start();
    await expand("c");
    treeElement().getBoundingClientRect = () => new DOMRect(0, 100, 260, 500);
    const drag = await dragRow("c1");
    // Over a row the blank area lets go of its marker.
    expect(await drag.over(treeElement(), 130)).toBe(true);
    expect(treeElement().classList).toContain("is-root-drop-target");
    expect(await drag.over(rowOf("b"))).toBe(true);
    expect(treeElement().classList).not.toContain("is-root-drop-target");
    for (const x of [9, 251]) {
      expect(await drag.over(treeElement(), x), `x ${x}`).toBe(false);
      expect(treeElement().classList).not.toContain("is-root-drop-target");
    }
    expect(await drag.dropOn(treeElement(), 10)).toBe(true);
    await waitFor(() => shownTree().includes("c1@0"), "the promoted row");
    expect(await parentOf("c1")).toBeNull();
  });

  it("takes a page whose parent is gone, clearing its parent", async () => {
    await start();
    const drag = await dragRow("orphan");
    expect(label().classList).toContain("is-root-drop-zone");
    expect(await drag.dropOn(label())).toBe(true);
    await waitFor(() => shownTree().at(-1) === "orphan@0", "the promoted row");
    expect(await parentOf("orphan")).toBeNull();
  });

  it("is not offered for a top-level page, which other rows still take", async () => {
    await start();
    const calls = watchHostCalls();
    const drag = await dragRow("b");
    expect(label().classList).not.toContain("is-root-drop-zone");
    expect(await drag.over(label())).toBe(false);
    expect(await drag.over(treeElement(), 130)).toBe(false);
    expect(markers()).toEqual([rowOf("b").className]);
    expect(await drag.over(rowOf("a"))).toBe(true);
    await drag.end();
    expect(writes(calls)).toEqual([]);
  });
});

it("refuses files dragged in from outside everywhere in the sidebar", async () => {
  await start();
  treeElement().getBoundingClientRect = () => new DOMRect(0, 100, 260, 500);
  const drag = fileDrag();
  for (const zone of [rowOf("a"), label(), treeElement()]) expect(await drag.over(zone, 130)).toBe(false);
  expect(markers()).toEqual([]);
});
