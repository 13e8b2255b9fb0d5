// The sidebar and the catalogue in the real program: building a tree of
// pages, rearranging it by drag and drop, deleting a subtree, searching,
// sorting the catalogue's cards, finding it all again after a restart, and
// then growing the tree past the sidebar's height, where new rows must still
// come into view.
//
// WebKitGTK's driver starts an HTML drag from pointer actions but never
// carries it on (no dragover, drop or dragend follows under Xvfb), so the
// tree's drags are dispatched in the page as the web view dispatches them:
// real DragEvents sharing one DataTransfer. The catalogue sorts with pointer
// events, which the driver's pointer actions produce for real.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { launchApp, makeHome, removeHome, type Browser, type RunningApp } from "./harness/app";
import { pageTitle, submitAccountForm, typeKeys } from "./harness/journeys";

const welcomeTitle = "欢迎使用 Papyra";

/** Where the section label and each tree row are on screen, as "left,top,width,height". */
function sidebarBoxes(browser: Browser): Promise<string[]> {
  return browser.execute(() =>
    [...document.querySelectorAll(".sidebar-section-label, .page-tree-row")].map((element) => {
      const box = element.getBoundingClientRect();
      return [box.left, box.top, box.width, box.height].join(",");
    }),
  );
}

/** Whether the element lies wholly inside the tree's scrolled area. */
function inTreeView(browser: Browser, selector: string): Promise<boolean> {
  return browser.execute((wanted: string) => {
    const tree = document.querySelector(".page-tree")?.getBoundingClientRect();
    const box = document.querySelector(wanted)?.getBoundingClientRect();
    if (tree === undefined || box === undefined) throw new Error(`nothing matches ${wanted}`);
    return box.top >= tree.top && box.bottom <= tree.bottom;
  }, selector);
}

/** The visible tree rows as "title@depth", in order. */
function shownTree(browser: Browser): Promise<string[]> {
  return browser.execute(() =>
    [...document.querySelectorAll<HTMLElement>(".page-tree-row")].map((row) => {
      const depth = (Number.parseInt(row.style.paddingLeft, 10) - 12) / 14;
      return `${row.querySelector(".page-tree-title")?.textContent ?? ""}@${depth}`;
    }),
  );
}

async function waitForTree(browser: Browser, expected: string[]): Promise<void> {
  await browser
    .waitUntil(async () => (await shownTree(browser)).join("|") === expected.join("|"), { timeout: 10_000 })
    .catch(() => {});
  expect(await shownTree(browser)).toEqual(expected);
}

function row(browser: Browser, title: string) {
  return browser.$(`//div[contains(@class,"page-tree-row")][.//span[@class="page-tree-title" and text()="${title}"]]`);
}

/** Hovers the row, which shows its actions, and presses one of them. */
async function rowAction(browser: Browser, title: string, action: "子页面" | "删除"): Promise<void> {
  const target = await row(browser, title);
  await target.moveTo();
  await (await target.$(`button[title="${action}"]`)).click();
}

/** Waits for the new page to open under its default title, then names it; the title is saved 350 ms later. */
/** Types the title of a page just made, whose title holds the focus with "无标题" selected. */
async function nameNewPage(browser: Browser, title: string): Promise<void> {
  const input = await browser.$(".page-title-input");
  await browser.waitUntil(async () => (await input.getValue()) === "无标题" && (await input.isFocused()), {
    timeout: 10_000,
  });
  await typeKeys(browser, title);
  expect(await input.getValue()).toBe(title);
  await (await row(browser, title)).waitForExist({ timeout: 10_000 });
}

type DropZone = { row: string } | "label";

/**
 * Starts a tree drag of the row onto the zone: dragstart and drag on the
 * row, dragenter and dragover on the zone. Answers whether the zone accepted.
 */
function startTreeDrag(browser: Browser, source: string, zone: DropZone): Promise<boolean> {
  return browser.execute(
    (sourceTitle: string, zoneSpec: DropZone) => {
      const rowTitled = (title: string) =>
        [...document.querySelectorAll<HTMLElement>(".page-tree-row")].find(
          (candidate) => candidate.querySelector(".page-tree-title")?.textContent === title,
        );
      const from = rowTitled(sourceTitle);
      const to = zoneSpec === "label" ? document.querySelector<HTMLElement>(".sidebar-section-label") : rowTitled(zoneSpec.row);
      if (from === undefined || to == null) throw new Error("no such row or zone");
      const dataTransfer = new DataTransfer();
      const box = to.getBoundingClientRect();
      const at = { clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 };
      const fire = (target: Element, type: string) => {
        const event = new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer, ...at });
        target.dispatchEvent(event);
        return event.defaultPrevented;
      };
      fire(from, "dragstart");
      fire(from, "drag");
      fire(to, "dragenter");
      const accepted = fire(to, "dragover");
      (window as unknown as { treeDrag: unknown }).treeDrag = { from, to, accepted, fire };
      return accepted;
    },
    source,
    zone,
  );
}

/** Releases the drag started last: a drop where it was accepted, then dragend on the row. */
function finishTreeDrag(browser: Browser): Promise<void> {
  return browser.execute(() => {
    const drag = (window as unknown as { treeDrag: { from: Element; to: Element; accepted: boolean; fire(t: Element, type: string): boolean } })
      .treeDrag;
    if (drag.accepted) drag.fire(drag.to, "drop");
    drag.fire(drag.from, "dragend");
  });
}

interface StoredPage {
  title: string;
  parent: string | null;
  sort_order: number;
}

/** The pages as stored: for each title, its parent's title (null at the top level) and its sort order. */
async function storedPages(browser: Browser): Promise<Record<string, [string | null, number]>> {
  const rows = await browser.executeAsync((done: (rows: StoredPage[]) => void) => {
    void window.__PAPYRA__
      .invoke("plugin:sql|select", {
        db: "sqlite:papyra.db",
        query:
          "SELECT p.title AS title, parent.title AS parent, p.sort_order AS sort_order FROM pages p " +
          "LEFT JOIN pages parent ON parent.id = p.parent_id",
        values: [],
      })
      .then((found) => done(found as StoredPage[]));
  });
  return Object.fromEntries(rows.map((page) => [page.title, [page.parent, page.sort_order]]));
}

/** The text the web view has selected, with a mark when a selection spans elements that hold no text. */
function selectedText(browser: Browser): Promise<string> {
  return browser.execute(() => {
    const selection = window.getSelection();
    if (selection === null || selection.isCollapsed) return "";
    return selection.toString() || "(a selection without text)";
  });
}

async function cardTitles(browser: Browser): Promise<string[]> {
  return browser.execute(() =>
    [...document.querySelectorAll(".root-catalog-card-title")].map((title) => title.textContent ?? ""),
  );
}

const rowCount = async (browser: Browser) => (await browser.$$(".page-tree-row")).length;
const treeScrollTop = (browser: Browser) =>
  browser.execute(() => document.querySelector(".page-tree")?.scrollTop ?? Number.NaN);

/** Does what adds a page, then waits for its row and for it to open. */
async function addPage(browser: Browser, add: () => Promise<void>): Promise<void> {
  const rows = await rowCount(browser);
  await add();
  await browser.waitUntil(async () => (await rowCount(browser)) > rows, { timeout: 10_000 });
  await browser.waitUntil(async () => (await (await browser.$(".page-title-input")).getValue()) === "无标题", {
    timeout: 10_000,
  });
}

async function plusOnLastRow(browser: Browser): Promise<void> {
  const last = [...(await browser.$$(".page-tree-row"))].at(-1);
  if (last === undefined) throw new Error("no rows");
  await last.moveTo();
  await (await last.$('button[title="子页面"]')).click();
}

describe("building and rearranging the page tree", () => {
  let home: string;
  let app: RunningApp | undefined;

  beforeAll(() => {
    home = makeHome();
  });

  afterAll(async () => {
    await app?.close();
    removeHome(home);
  });

  it("creates pages and children, moves one under another and back, and deletes a subtree", async () => {
    app = await launchApp(home, undefined, { dialogAnswers: [{ message: "删除" }] });
    const { browser } = app;
    await submitAccountForm(browser, "ada", "secret-1");
    expect(await pageTitle(browser)).toBe(welcomeTitle);

    await (await browser.$(".sidebar .primary-btn.sm")).click();
    await nameNewPage(browser, "项目");
    await rowAction(browser, "项目", "子页面");
    await nameNewPage(browser, "需求");
    await rowAction(browser, "需求", "子页面");
    await nameNewPage(browser, "细节");
    await rowAction(browser, "项目", "子页面");
    await nameNewPage(browser, "计划");
    await browser.keys(["Control", "n"]);
    await nameNewPage(browser, "日记");
    await waitForTree(browser, [`${welcomeTitle}@0`, "项目@0", "需求@1", "细节@2", "计划@1", "日记@0"]);
    await app.screenshot("sidebar-nested-tree");

    expect(await startTreeDrag(browser, "日记", { row: "项目" })).toBe(true);
    await finishTreeDrag(browser);
    await waitForTree(browser, [`${welcomeTitle}@0`, "项目@0", "需求@1", "细节@2", "计划@1", "日记@1"]);

    // Back to the top level through the section label, which offers itself while a child is dragged
    // without moving anything under the pointer.
    const boxesBefore = await sidebarBoxes(browser);
    expect(await startTreeDrag(browser, "日记", "label")).toBe(true);
    expect(await sidebarBoxes(browser)).toEqual(boxesBefore);
    expect(await (await browser.$(".sidebar-section-label")).getAttribute("class")).toBe(
      "sidebar-section-label is-root-drop-zone is-drop-target",
    );
    expect(await (await browser.$(".section-label-drop")).isDisplayed()).toBe(true);
    await app.screenshot("sidebar-drag-in-progress");
    await finishTreeDrag(browser);
    await waitForTree(browser, [`${welcomeTitle}@0`, "项目@0", "需求@1", "细节@2", "计划@1", "日记@0"]);
    expect(await (await browser.$(".sidebar-section-label")).getAttribute("class")).toBe("sidebar-section-label");

    // A drag into its own subtree is refused where it is, and stores nothing.
    expect(await startTreeDrag(browser, "项目", { row: "细节" })).toBe(false);
    await finishTreeDrag(browser);

    await rowAction(browser, "需求", "删除");
    await waitForTree(browser, [`${welcomeTitle}@0`, "项目@0", "计划@1", "日记@0"]);
    expect(await storedPages(browser)).toEqual({
      [welcomeTitle]: [null, 0],
      项目: [null, 1],
      计划: ["项目", 1],
      日记: [null, 2],
    });
  });

  it("searches as the user types and returns to the tree when the box is emptied", async () => {
    const browser = app?.browser;
    if (browser === undefined) throw new Error("the program is not running");
    await browser.keys(["Control", "k"]);
    const search = await browser.$(".sidebar-search");
    expect(await search.isFocused()).toBe(true);
    await search.setValue("日记");
    const hit = await browser.$(".search-result-row .search-hit");
    await hit.waitForExist({ timeout: 10_000 });
    expect(await hit.getText()).toBe("日记");
    expect(await (await browser.$(".section-label-normal")).getText()).toBe("搜索结果 (1)");
    // Deleting the text as a user does: the driver's clearValue sends no input event.
    await browser.keys(["Control", "a"]);
    await browser.keys(["Backspace"]);
    await waitForTree(browser, [`${welcomeTitle}@0`, "项目@0", "计划@1", "日记@0"]);
  });

  it("sorts the catalogue's cards by dragging and stores the order", async () => {
    if (app === undefined) throw new Error("the program is not running");
    const { browser } = app;
    await (await browser.$('.sidebar-tool-btn[aria-label="总目录"]')).click();
    await browser.waitUntil(async () => (await cardTitles(browser)).length === 3, { timeout: 10_000 });
    expect(await cardTitles(browser)).toEqual([welcomeTitle, "项目", "日记"]);

    const cards = await browser.$$(".root-catalog-card");
    const [first, , last] = cards;
    if (first === undefined || last === undefined) throw new Error("no cards");
    const { width } = await first.getSize();
    // One input source for both halves, so the button stays pressed between them.
    const pointer = { id: "catalogue-mouse", parameters: { pointerType: "mouse" as const } };
    await browser
      .action("pointer", pointer)
      .move({ origin: last })
      .down()
      .move({ origin: last, x: 12, y: 0 })
      .move({ origin: first, x: -Math.round(width / 4), y: 0, duration: 200 })
      .perform(true);
    await (await browser.$(".root-catalog-drag-ghost")).waitForExist({ timeout: 5_000 });
    expect(await (await browser.$(".root-catalog-card-wrap.drop-before")).isExisting()).toBe(true);
    // The press that started the drag selected nothing, neither on the cards nor behind them.
    expect(await selectedText(browser)).toBe("");
    await app.screenshot("catalogue-sorting");
    await browser.action("pointer", pointer).up().perform();
    expect(await selectedText(browser)).toBe("");

    // The orders are written one page after the other; the last page of the new order is written last.
    await browser.waitUntil(async () => (await storedPages(browser))["项目"]?.[1] === 2, { timeout: 10_000 });
    expect(await storedPages(browser)).toMatchObject({ 日记: [null, 0], [welcomeTitle]: [null, 1], 项目: [null, 2] });
    expect(await cardTitles(browser)).toEqual(["日记", welcomeTitle, "项目"]);
    expect(await (await browser.$(".root-catalog-drag-ghost")).isExisting()).toBe(false);
    await app.screenshot("catalogue");

    // The last page opened is a child, older than the reordered pages.
    await (await browser.$(".root-catalog-header-actions .ghost-btn")).click();
    await (await (await row(browser, "计划")).$(".page-tree-label")).click();
    await browser.waitUntil(async () => (await (await browser.$(".page-title-input")).getValue()) === "计划", {
      timeout: 10_000,
    });
  });

  it("finds everything as it was after a restart, with the last opened page open", async () => {
    await app?.close();
    app = await launchApp(home);
    const { browser } = app;
    await submitAccountForm(browser, "ada", "secret-1", false);
    expect(await pageTitle(browser)).toBe("计划");
    // Every page that has children starts collapsed.
    await waitForTree(browser, ["日记@0", `${welcomeTitle}@0`, "项目@0"]);
    await (await (await row(browser, "项目")).$(".tree-chevron")).click();
    await waitForTree(browser, ["日记@0", `${welcomeTitle}@0`, "项目@0", "计划@1"]);
    expect(await (await row(browser, "计划")).getAttribute("class")).toContain("active");

    await (await browser.$('.sidebar-tool-btn[aria-label="总目录"]')).click();
    await browser.waitUntil(async () => (await cardTitles(browser)).length === 3, { timeout: 10_000 });
    expect(await cardTitles(browser)).toEqual(["日记", welcomeTitle, "项目"]);
  });

  it("shows the row of every new page, and the collapsed row that holds one", async () => {
    if (app === undefined) throw new Error("the program is not running");
    const { browser } = app;
    for (let page = 0; page < 20; page += 1) await addPage(browser, () => browser.keys(["Control", "n"]));
    expect(await treeScrollTop(browser)).toBeGreaterThan(0);
    expect(await inTreeView(browser, ".page-tree-row.active")).toBe(true);

    await browser.execute(() => document.querySelector(".page-tree")?.scrollTo(0, 0));
    await addPage(browser, async () => (await browser.$(".sidebar .primary-btn.sm")).click());
    expect(await inTreeView(browser, ".page-tree-row.active")).toBe(true);

    // The last row sits at the bottom of the view, so its new child lands below it.
    await addPage(browser, () => plusOnLastRow(browser));
    const rows = [...(await browser.$$(".page-tree-row"))];
    expect(await rows.at(-1)?.getAttribute("class")).toContain("active");
    expect(await inTreeView(browser, ".page-tree-row.active")).toBe(true);

    // A child made under a collapsed parent stays hidden; the parent's row stands for it.
    await (await rows.at(-2)?.$(".tree-chevron"))?.click();
    await plusOnLastRow(browser);
    await (await browser.$(".page-tree-row.holds-active")).waitForExist({ timeout: 10_000 });
    expect(await browser.$(".page-tree-row.active").isExisting()).toBe(false);
    expect(await inTreeView(browser, ".page-tree-row.holds-active")).toBe(true);
    await app.screenshot("sidebar-open-page-in-collapsed-row");
  });

  // The web view scrolls a text field back to its start when it loses the
  // focus; the stylesheet adds the ellipsis where the title is cut.
  it("shows the start of a long title again once the title field loses the focus", async () => {
    if (app === undefined) throw new Error("the program is not running");
    const { browser } = app;
    const input = await browser.$(".page-title-input");
    await input.setValue("一个很长很长的标题，".repeat(8));
    const scrolled = () => browser.execute(() => document.querySelector(".page-title-input")?.scrollLeft ?? Number.NaN);
    expect(await scrolled()).toBeGreaterThan(0);
    await (await browser.$(".page-meta")).click();
    expect(await input.isFocused()).toBe(false);
    expect(await scrolled()).toBe(0);
    await app.screenshot("long-title");
  });
});
