// The sidebar's search over the real host: when searches run, what the rows
// show, and that an older search never overwrites a newer one.
import { act } from "react";
import { renderToStaticMarkup } from "react-dom/server";
import { afterEach, describe, expect, it, vi } from "vitest";
import { emptyDocJson } from "../store";
import { page, seedPages, watchHostCalls, type HostCall } from "../store/testing/pageTable";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { highlightSearchMatches } from "./highlightSearchMatches";
import { click, element, typeText, waitFor } from "../test/drivers";
import { activePageId, mountHarness, shownTree, unmountHarness } from "../test/SidebarHarness";

let host: HeadlessHost | undefined;

afterEach(async () => {
  await unmountHarness();
  vi.useRealTimers();
  await host?.stop();
  host = undefined;
});

function doc(text: string): string {
  return JSON.stringify({ type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text }] }] });
}

const pages = [
  page("apple", { title: "Apple pie", content: doc("Crust and apples"), updated_at: 4000 }),
  page("banana", { title: "Banana", content: doc("abc inside text"), sort_order: 1, updated_at: 3000 }),
  page("blank", { title: "  ", content: doc("Apple again"), sort_order: 2, updated_at: 2000 }),
  page("abc", { title: "ABC", content: emptyDocJson, sort_order: 3, updated_at: 1000 }),
];

const searchQuery = "SELECT * FROM pages WHERE title LIKE $1 OR content LIKE $1 ORDER BY updated_at DESC";

/** The LIKE patterns of the searches sent. */
function searchesSent(calls: readonly HostCall[]): unknown[] {
  return calls.flatMap((call) => {
    const args = call.args as { query?: unknown; values?: unknown[] } | undefined;
    return args?.query === searchQuery ? [args.values?.[0]] : [];
  });
}

const searchBox = () => element<HTMLInputElement>(".sidebar-search");
const labelText = () => element(".section-label-normal").textContent;
const resultRows = () =>
  [...document.querySelectorAll(".search-result-row")].map((row) => row.querySelector(".search-result-body")?.innerHTML);
const resultTitles = () =>
  [...document.querySelectorAll(".search-result-title")].map((title) => title.textContent ?? "");

async function mountOn(seeded = pages) {
  host = await startHeadlessHost();
  await seedPages(seeded);
  await mountHarness();
  await waitFor(() => shownTree().length === seeded.length, "the tree");
}

describe("searching", () => {
  it("switches to search mode at once and searches 200 ms after the last keystroke", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    await mountOn();
    let answered = 0;
    const calls = watchHostCalls(async (_call, forward) => {
      const value = await forward();
      answered += 1;
      return value;
    });
    // The search made at mount lists every page; outside search mode it is not shown.
    await act(async () => vi.advanceTimersByTime(200));
    await waitFor(() => answered === 1, "the search made at mount");
    expect(labelText()).toBe("全部页面");

    await typeText(searchBox(), "   ");
    expect(labelText()).toBe("全部页面");
    expect(shownTree()).toHaveLength(4);

    await typeText(searchBox(), "a");
    expect(labelText()).toBe("搜索结果 (4)");
    expect(resultTitles()).toEqual(["Apple pie", "Banana", "无标题", "ABC"]);
    await act(async () => vi.advanceTimersByTime(100));
    await typeText(searchBox(), "ab");
    await act(async () => vi.advanceTimersByTime(100));
    await typeText(searchBox(), "abc");
    await act(async () => vi.advanceTimersByTime(199));
    expect(searchesSent(calls)).toEqual([]);
    await act(async () => vi.advanceTimersByTime(1));
    expect(searchesSent(calls)).toEqual(["%abc%"]);

    await waitFor(() => resultTitles().length === 2, "the results");
    expect(labelText()).toBe("搜索结果 (2)");
    expect(resultRows()).toEqual([
      '<span class="search-result-title">Banana</span>' +
        '<span class="search-snippet"><mark class="search-hit">abc</mark> inside text</span>',
      // A page without text shows no excerpt; the match keeps the title's case.
      '<span class="search-result-title"><mark class="search-hit">ABC</mark></span>',
    ]);
  });

  it("shows 无标题 for a blank title, opens a result's page and marks it", async () => {
    await mountOn();
    await typeText(searchBox(), "apple");
    await waitFor(() => resultTitles().length === 2, "the results");
    expect(resultTitles()).toEqual(["Apple pie", "无标题"]);
    const blankRow = document.querySelectorAll(".search-result-row")[1];
    if (blankRow === undefined) throw new Error("no second row");
    expect(blankRow.querySelector(".search-snippet")?.innerHTML).toBe('<mark class="search-hit">Apple</mark> again');
    await click(blankRow);
    expect(activePageId()).toBe("blank");
    expect(blankRow.classList).toContain("active");
  });

  it("shows 没有匹配的页面 when nothing matches", async () => {
    await mountOn();
    await typeText(searchBox(), "zzz");
    await waitFor(() => document.querySelector(".sidebar-empty")?.textContent === "没有匹配的页面", "no match");
    expect(labelText()).toBe("搜索结果 (0)");
  });

  it("never lets an older search replace a newer one's rows, and keeps the rows when a search fails", async () => {
    await mountOn();
    let releaseOlder = () => {};
    const olderHeld = new Promise<void>((resolve) => (releaseOlder = resolve));
    let olderAnswered = false;
    watchHostCalls(async (call, forward) => {
      const [pattern] = searchesSent([call]);
      if (pattern === "%zzz%") throw "查询失败";
      if (pattern !== "%apple%") return forward();
      await olderHeld;
      const value = await forward();
      olderAnswered = true;
      return value;
    });

    await typeText(searchBox(), "apple");
    await act(async () => new Promise((resolve) => setTimeout(resolve, 250)));
    await typeText(searchBox(), "banana");
    await waitFor(() => resultTitles().join() === "Banana", "the newer results");

    releaseOlder();
    await waitFor(() => olderAnswered, "the older search");
    await act(async () => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(resultTitles()).toEqual(["Banana"]);

    await typeText(searchBox(), "zzz");
    await act(async () => new Promise((resolve) => setTimeout(resolve, 300)));
    expect(resultTitles()).toEqual(["Banana"]);
  });
});

describe("shortcuts", () => {
  it.each([{ key: "k", ctrlKey: true }, { key: "K", metaKey: true, shiftKey: true }])(
    "$key with Ctrl or Cmd focuses the search box",
    async (init) => {
      await mountOn();
      const event = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init });
      await act(async () => document.body.dispatchEvent(event));
      expect(document.activeElement).toBe(searchBox());
      expect(event.defaultPrevented).toBe(true);
    },
  );

  it("a new page made during a search clears the search and shows the tree with the page open", async () => {
    await mountOn();
    await typeText(searchBox(), "apple");
    expect(labelText()).toMatch(/^搜索结果/);
    await act(async () =>
      document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "n", ctrlKey: true, bubbles: true })),
    );
    await waitFor(() => shownTree().length === 5, "the new page");
    expect(searchBox().value).toBe("");
    expect(labelText()).toBe("全部页面");
    expect(shownTree().at(-1)).toBe("无标题@0");
    expect(document.querySelector(".page-tree-row.active .page-tree-title")?.textContent).toBe("无标题");
    expect(activePageId()).not.toBe("");
  });
});

describe("highlightSearchMatches", () => {
  it.each([
    { text: "a+b and A+B", query: "a+b", html: '<mark class="search-hit">a+b</mark> and <mark class="search-hit">A+B</mark>' },
    { text: "f(x) (", query: "(", html: 'f<mark class="search-hit">(</mark>x) <mark class="search-hit">(</mark>' },
    { text: "a.c abc", query: " . ", html: 'a<mark class="search-hit">.</mark>c abc' },
    { text: "[x]|\\y", query: "]|\\", html: '[x<mark class="search-hit">]|\\</mark>y' },
    { text: "ABC abc", query: "abc", html: '<mark class="search-hit">ABC</mark> <mark class="search-hit">abc</mark>' },
    { text: "as typed", query: "   ", html: "as typed" },
  ])("marks $query in $text", ({ text, query, html }) => {
    expect(renderToStaticMarkup(<>{highlightSearchMatches(text, query)}</>)).toBe(html);
  });
});
