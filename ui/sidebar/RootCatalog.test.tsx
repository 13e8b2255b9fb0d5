// The catalogue over the real host: presses and pointer drags on the cards,
// the order that reaches the database, and the levels of the tree. The web
// view's layout is stood in for by a fixed grid: card i spans x from 220·i to
// 220·i + 200 and y from 0 to 120.
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { buildPageTree, listPages } from "../store";
import { page, seedPages, statements, watchHostCalls, type HostCall } from "../store/testing/pageTable";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { click, element, waitFor } from "../test/drivers";
import {
  activePageId,
  dragRow,
  mainView,
  mountHarness,
  mountHarnessSettled,
  rowOf,
  shownTree,
  uncaught,
  unmountHarness,
} from "../test/SidebarHarness";

let host: HeadlessHost | undefined;

afterEach(async () => {
  await unmountHarness();
  vi.restoreAllMocks();
  await host?.stop();
  host = undefined;
});

// p0   p1 ─ p1a        p2   p3
//         └ p1b ─ p1b1
const seeded = [
  page("p0", { sort_order: 0 }),
  page("p1", { sort_order: 1 }),
  page("p1a", { parent_id: "p1", sort_order: 0 }),
  page("p1b", { parent_id: "p1", sort_order: 1 }),
  page("p1b1", { parent_id: "p1b", sort_order: 0 }),
  page("p2", { sort_order: 2 }),
  page("p3", { sort_order: 3 }),
];

const cardWidth = 200;
const cardPitch = 220;

function layOutCards() {
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
    const wrapper = this.closest("[data-catalog-index]");
    if (wrapper === null) return new DOMRect(0, 0, 1000, 400);
    return new DOMRect(Number(wrapper.getAttribute("data-catalog-index")) * cardPitch, 0, cardWidth, 120);
  });
  vi.spyOn(document, "elementFromPoint").mockImplementation((x, y) => {
    for (const wrapper of document.querySelectorAll("[data-catalog-index]")) {
      const box = wrapper.getBoundingClientRect();
      if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
        return wrapper.querySelector(".root-catalog-card");
    }
    return document.querySelector(".root-catalog-grid");
  });
}

type Around = (call: HostCall, forward: () => Promise<unknown>) => Promise<unknown>;

/** The calls answered so far, newest last. */
let answered: HostCall[] = [];

async function openCatalogue(around: Around = (_call, forward) => forward()) {
  host = await startHeadlessHost();
  await seedPages(seeded);
  await mountHarnessSettled();
  await waitFor(() => shownTree().length > 0, "the tree");
  layOutCards();
  await click(element('.sidebar-tool-btn[aria-label="总目录"]'));
  answered = [];
  return watchHostCalls(async (call, forward) => {
    const value = await around(call, forward);
    answered.push(call);
    return value;
  });
}

const listQuery = "SELECT * FROM pages ORDER BY sort_order ASC, updated_at DESC";
const reloaded = () => statements(answered.slice(-1))[0] === listQuery;

const cardTitles = () => [...document.querySelectorAll(".root-catalog-card-title")].map((title) => title.textContent);
const wrapperClasses = () => [...document.querySelectorAll(".root-catalog-card-wrap")].map((w) => w.className);

function card(title: string): HTMLElement {
  for (const candidate of document.querySelectorAll<HTMLElement>(".root-catalog-card")) {
    if (candidate.querySelector(".root-catalog-card-title")?.textContent === title) return candidate;
  }
  throw new Error(`no card titled ${title}`);
}

/** The middle of card i, and points on its left and right halves. */
const middleOf = (index: number) => index * cardPitch + cardWidth / 2;
const leftHalfOf = (index: number) => index * cardPitch + 40;
const rightHalfOf = (index: number) => index * cardPitch + 160;

async function pointer(type: string, target: Element, x: number, y = 60, init: PointerEventInit = {}) {
  await act(async () => {
    target.dispatchEvent(
      new PointerEvent(type, { bubbles: true, cancelable: true, pointerId: 1, button: 0, clientX: x, clientY: y, ...init }),
    );
  });
}

/** Presses the card, moves the pointer through the points and releases it at the last one. */
async function dragCard(title: string, ...xs: number[]) {
  const pressed = card(title);
  const index = Number(pressed.parentElement?.getAttribute("data-catalog-index"));
  await pointer("pointerdown", pressed, middleOf(index));
  for (const x of xs) await pointer("pointermove", pressed, x);
  await pointer("pointerup", pressed, xs.at(-1) ?? middleOf(index));
}

const writes = (calls: readonly HostCall[]) => statements(calls).filter((query) => !query.startsWith("SELECT"));

async function storedTopLevel(): Promise<string[]> {
  return buildPageTree(await listPages()).map((node) => node.id);
}

describe("a press on a card", () => {
  it("released before 6 pixels of travel is a click that opens the card's chooser", async () => {
    const calls = await openCatalogue();
    await dragCard("p1", middleOf(1) + 3, middleOf(1) + 5);
    expect(document.querySelector(".root-catalog-grid")?.classList).not.toContain("is-sorting");
    expect(element(".root-catalog-choice").getAttribute("aria-label")).toBe("p1 操作");
    expect([...document.querySelectorAll(".root-catalog-choice-btn")].map((button) => button.textContent)).toEqual([
      "查看当前页",
      "新建子笔记",
      "进入子菜单（2）",
    ]);
    // A second click on the same card keeps it open; a click on another moves it there.
    await dragCard("p1");
    expect(element(".root-catalog-choice").getAttribute("aria-label")).toBe("p1 操作");
    await dragCard("p2");
    expect(document.querySelectorAll(".root-catalog-choice")).toHaveLength(1);
    expect(element(".root-catalog-choice").getAttribute("aria-label")).toBe("p2 操作");
    expect(document.querySelectorAll(".root-catalog-choice-btn")).toHaveLength(2);
    expect(writes(calls)).toEqual([]);

    await click(element(".root-catalog-choice-btn.primary"));
    expect([mainView(), activePageId()]).toEqual(["editor", "p2"]);
  });

  it("moves the ghost and marks the drop place once it has travelled 6 pixels", async () => {
    await openCatalogue();
    const pressed = card("p0");
    await pointer("pointerdown", pressed, 100, 60);
    await pointer("pointermove", pressed, 105, 60);
    expect(document.querySelector(".root-catalog-drag-ghost")).toBeNull();
    await pointer("pointermove", pressed, 106, 60);
    expect(element(".root-catalog-grid").classList).toContain("is-sorting");
    const ghost = element(".root-catalog-drag-ghost");
    // Grabbed at (100, 60) of a card whose box starts at (0, 0).
    expect(ghost.style.transform).toBe("translate(6px, 0px)");
    expect([ghost.style.width, ghost.style.height]).toEqual(["200px", "120px"]);
    expect(ghost.querySelector(".root-catalog-card-title")?.textContent).toBe("p0");

    await pointer("pointermove", pressed, rightHalfOf(2), 80);
    expect(ghost.style.transform).toBe(`translate(${rightHalfOf(2) - 100}px, 20px)`);
    expect(wrapperClasses()).toEqual([
      "root-catalog-card-wrap dragging",
      "root-catalog-card-wrap",
      "root-catalog-card-wrap",
      "root-catalog-card-wrap drop-before",
    ]);
    await pointer("pointermove", pressed, rightHalfOf(3));
    expect(wrapperClasses().at(-1)).toBe("root-catalog-card-wrap drop-after");
    await pointer("pointercancel", pressed, rightHalfOf(3));
    expect(cardTitles()).toEqual(["p0", "p1", "p2", "p3"]);
    expect(document.querySelector(".root-catalog-drag-ghost")).toBeNull();
  });

  it.each([
    { name: "right button", init: { button: 2 } },
    { name: "middle button", init: { button: 1 } },
  ])("with the $name does nothing", async ({ init }) => {
    const calls = await openCatalogue();
    const pressed = card("p0");
    await pointer("pointerdown", pressed, 100, 60, init);
    await pointer("pointermove", pressed, 600, 60, init);
    await pointer("pointerup", pressed, 600, 60, init);
    expect(document.querySelector(".root-catalog-choice")).toBeNull();
    expect(writes(calls)).toEqual([]);
  });

  it("on the + of a card starts nothing and creates a child page", async () => {
    await openCatalogue();
    const add = element(".root-catalog-add-child", card("p3"));
    await pointer("pointerdown", add, 700);
    await pointer("pointerup", add, 700);
    expect(document.querySelector(".root-catalog-choice")).toBeNull();
    await click(add);
    await waitFor(() => mainView() === "editor" && activePageId() !== "", "the new child");
    const child = (await listPages()).find((candidate) => candidate.id === activePageId());
    expect(child?.parent_id).toBe("p3");
  });
});

describe("dragging a card", () => {
  it.each([
    { name: "the first card onto the right half of the last", title: "p0", x: rightHalfOf(3), order: ["p1", "p2", "p3", "p0"] },
    { name: "the last card onto the left half of the first", title: "p3", x: leftHalfOf(0), order: ["p3", "p0", "p1", "p2"] },
    { name: "the first card onto the left half of the third", title: "p0", x: leftHalfOf(2), order: ["p1", "p0", "p2", "p3"] },
    { name: "a card into the gap after the first", title: "p3", x: cardWidth + 5, order: ["p0", "p3", "p1", "p2"] },
    { name: "a card past the end of the grid", title: "p1", x: 2000, order: ["p0", "p2", "p3", "p1"] },
  ])("stores the new order: $name", async ({ title, x, order }) => {
    const calls = await openCatalogue();
    await dragCard(title, x);
    // The new order shows at once and is the stored one after the reload.
    expect(cardTitles()).toEqual(order);
    await waitFor(reloaded, "the reload");
    expect(await storedTopLevel()).toEqual(order);
    expect(writes(calls)).toHaveLength(4);
    expect(cardTitles()).toEqual(order);
  });

  it.each([
    { name: "its own left half", x: leftHalfOf(1) },
    { name: "its own right half", x: rightHalfOf(1) },
    { name: "the left half of the next card", x: leftHalfOf(2) },
  ])("released over $name stores nothing", async ({ x }) => {
    const calls = await openCatalogue();
    await dragCard("p1", rightHalfOf(3), x);
    expect(cardTitles()).toEqual(["p0", "p1", "p2", "p3"]);
    expect(writes(calls)).toEqual([]);
    expect(document.querySelector(".root-catalog-choice")).toBeNull();
  });

  it("whose order fails to store part-way shows the order that was stored", async () => {
    let updates = 0;
    await openCatalogue(async (call, forward) => {
      const [query] = statements([call]);
      if (!query?.startsWith("UPDATE")) return forward();
      updates += 1;
      // The second update is refused: p1 is stored first, the others keep their orders.
      if (updates === 2) throw "数据库已锁定";
      return forward();
    });
    await dragCard("p0", rightHalfOf(3));
    await waitFor(() => uncaught.length === 1, "the failure");
    expect(uncaught).toEqual(["数据库已锁定"]);
    expect(reloaded()).toBe(true);
    const stored = await storedTopLevel();
    expect(stored).not.toEqual(["p1", "p2", "p3", "p0"]);
    expect(cardTitles()).toEqual(stored);
  });
});

describe("levels", () => {
  it("drills into children and returns to the top level from any depth", async () => {
    await openCatalogue();
    expect(element(".root-catalog-title").textContent).toBe("总目录");
    expect(element(".root-catalog-desc").textContent).toBe("全部一级页面（共 4 个）· 拖到卡片中间放置");
    expect(element(".root-catalog-meta", card("p1")).textContent).toMatch(/ · 2 个子页面$/);

    await dragCard("p1");
    await click(element(".root-catalog-choice-btn:last-child"));
    expect(cardTitles()).toEqual(["p1a", "p1b"]);
    expect(element(".root-catalog-title").textContent).toBe("p1");
    expect(element(".root-catalog-desc").textContent).toBe("总目录 / 子页面（共 2 个）· 拖到卡片中间放置");

    await dragCard("p1b");
    await click(element(".root-catalog-choice-btn:last-child"));
    expect(cardTitles()).toEqual(["p1b1"]);
    await click(element(".root-catalog-header-actions .ghost-btn"));
    expect(element(".root-catalog-title").textContent).toBe("总目录");
    expect(cardTitles()).toEqual(["p0", "p1", "p2", "p3"]);
    expect(document.querySelector(".root-catalog-choice")).toBeNull();
  });

  it("toggles a card's chooser with Enter and Space, leaving them to its +; a new child leaves the catalogue, which reopens at the top", async () => {
    await openCatalogue();
    await dragCard("p1");
    await click(element(".root-catalog-choice-btn:last-child"));
    await dragCard("p1a");
    // p1a has no children, so its chooser offers no level below.
    expect(document.querySelectorAll(".root-catalog-choice-btn")).toHaveLength(2);
    const enter = new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true });
    await act(async () => card("p1a").dispatchEvent(enter));
    expect(enter.defaultPrevented).toBe(true);
    expect(document.querySelector(".root-catalog-choice")).toBeNull();
    await act(async () => card("p1a").dispatchEvent(new KeyboardEvent("keydown", { key: " ", bubbles: true })));
    expect(document.querySelector(".root-catalog-choice")).not.toBeNull();
    // The same keys on the card's + are the button's: the web view presses it, the chooser stays as it is.
    for (const key of ["Enter", " "]) {
      const onPlus = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
      await act(async () => element(".root-catalog-add-child", card("p1a")).dispatchEvent(onPlus));
      expect(onPlus.defaultPrevented).toBe(false);
      expect(document.querySelector(".root-catalog-choice")).not.toBeNull();
    }

    await click(element(".root-catalog-choice-btn:last-child"));
    await waitFor(() => mainView() === "editor", "the new child");
    expect((await listPages()).find((candidate) => candidate.id === activePageId())?.parent_id).toBe("p1a");
    await click(element('.sidebar-tool-btn[aria-label="总目录"]'));
    expect(element(".root-catalog-title").textContent).toBe("总目录");
  });

  it("offers a first child in a drilled level that has become empty", async () => {
    await openCatalogue();
    await dragCard("p1");
    await click(element(".root-catalog-choice-btn:last-child"));
    await dragCard("p1b");
    await click(element(".root-catalog-choice-btn:last-child"));
    // The sidebar moves the only child away.
    await click(element(".tree-chevron", rowOf("p1")));
    await click(element(".tree-chevron", rowOf("p1b")));
    const drag = await dragRow("p1b1");
    await drag.dropOn(element(".sidebar-section-label"));
    await waitFor(() => document.querySelector(".root-catalog-empty") !== null, "the empty level");
    expect(element(".root-catalog-empty").textContent).toBe("此目录下暂无子页面。");
    expect(element(".root-catalog-desc").textContent).toBe("总目录 / 子页面（共 0 个）· 拖到卡片中间放置");
    await click(element(".root-catalog-empty-block .ghost-btn"));
    await waitFor(() => mainView() === "editor", "the new child");
    expect((await listPages()).find((candidate) => candidate.id === activePageId())?.parent_id).toBe("p1b");
  });

  it("says so when there is no page at all, without offering a child", async () => {
    host = await startHeadlessHost();
    await mountHarness();
    await waitFor(() => document.querySelector(".sidebar-empty")?.textContent === "暂无页面，点击上方新建", "the tree");
    const catalogButton = element('.sidebar-tool-btn[aria-label="总目录"]');
    expect(catalogButton.getAttribute("aria-pressed")).toBe("false");
    await click(catalogButton);
    expect(catalogButton.getAttribute("aria-pressed")).toBe("true");
    expect(catalogButton.classList).toContain("active");
    expect(element(".root-catalog-empty").textContent).toBe("此目录下暂无子页面。");
    expect(document.querySelector(".root-catalog-empty-block button")).toBeNull();
    expect(element(".root-catalog-desc").textContent).toBe("全部一级页面（共 0 个）· 拖到卡片中间放置");
    await click(element(".root-catalog-header-actions .ghost-btn"));
    expect(mainView()).toBe("editor");
  });
});
