import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import {
  createPage,
  getPage,
  listPages,
  searchPages,
  setPageContent,
  setPageCover,
  setPageIcon,
  setPageTitle,
} from "./pageQueries";
import { emptyDocJson } from "./pageRecord";
import { untitledTitle } from "./textHelpers";
import { page, seedPages, sqlExecute, sqlSelect, statements, tableRows, watchHostCalls } from "./testing/pageTable";

let host: HeadlessHost;
beforeEach(async () => {
  host = await startHeadlessHost();
});
afterEach(async () => {
  await host.stop();
});

const text = (value: string, marks?: object[]) => ({ type: "text", ...(marks ? { marks } : {}), text: value });
const doc = (...texts: object[]) => JSON.stringify({ type: "doc", content: [{ type: "paragraph", content: texts }] });

describe("createPage", () => {
  it.each([
    { name: "the first top-level page", siblings: [], parent: null, order: 0 },
    { name: "the first child", siblings: [page("p")], parent: "p", order: 0 },
    {
      name: "after the greatest sibling, gaps kept",
      siblings: [page("p"), page("s0", { parent_id: "p" }), page("s5", { parent_id: "p", sort_order: 5 })],
      parent: "p",
      order: 6,
    },
    {
      name: "top level counts top-level pages only",
      siblings: [page("t3", { sort_order: 3 }), page("child", { parent_id: "t3", sort_order: 9 })],
      parent: null,
      order: 4,
    },
  ])("$name gets sort order $order", async ({ siblings, parent, order }) => {
    await seedPages(siblings);
    const created = await createPage(parent);
    expect(created).toMatchObject({
      title: untitledTitle,
      content: emptyDocJson,
      parent_id: parent,
      sort_order: order,
      is_pinned: false,
      icon: null,
      cover: null,
    });
    expect(created.created_at).toBe(created.updated_at);
    expect(await getPage(created.id)).toEqual(created);
  });

  it("sends the insert text with its line break", async () => {
    const calls = watchHostCalls();
    await createPage();
    expect(statements(calls)).toEqual([
      "SELECT sort_order FROM pages WHERE parent_id IS NULL",
      "INSERT INTO pages (id, title, content, parent_id, sort_order, is_pinned, created_at, updated_at)\n" +
        "     VALUES ($1, $2, $3, $4, $5, 0, $6, $7)",
    ]);
  });
});

describe("the column updates", () => {
  it.each([
    ["title", (id: string) => setPageTitle(id, "新标题"), "新标题"],
    ["content", (id: string) => setPageContent(id, doc(text("正文"))), doc(text("正文"))],
    ["icon", (id: string) => setPageIcon(id, "🚀"), "🚀"],
    ["icon", (id: string) => setPageIcon(id, null), null],
    ["cover", (id: string) => setPageCover(id, '{"type":"color","value":"#000"}'), '{"type":"color","value":"#000"}'],
    ["cover", (id: string) => setPageCover(id, null), null],
  ] as const)("write %s = %j and stamp updated_at", async (column, update, value) => {
    await seedPages([page("p", { icon: "📚", cover: '{"type":"gradient","id":"g"}' }), page("other")]);
    const before = Date.now();
    await update("p");
    const [row] = await sqlSelect(`SELECT ${column} AS value, updated_at FROM pages WHERE id = 'p'`);
    expect(row?.["value"]).toBe(value);
    expect(row?.["updated_at"]).toBeGreaterThanOrEqual(before);
    expect((await getPage("other"))?.updated_at).toBe(1000);
  });

  it("an update of a missing page succeeds and writes nothing", async () => {
    await expect(setPageTitle("missing", "x")).resolves.toBeUndefined();
    expect(await tableRows()).toEqual([]);
  });
});

describe("listPages and getPage", () => {
  it("lists by sort order, then the most recently updated first, as normalised records", async () => {
    await seedPages([
      page("late", { sort_order: 1, updated_at: 10 }),
      page("early", { sort_order: 1, updated_at: 20 }),
      page("first", { sort_order: 0, is_pinned: true }),
    ]);
    await sqlExecute("UPDATE pages SET is_pinned = 2 WHERE id = 'early'");
    const pages = await listPages();
    expect(pages.map((p) => [p.id, p.is_pinned])).toEqual([
      ["first", true],
      ["early", true],
      ["late", false],
    ]);
    expect(await getPage("late")).toEqual(page("late", { sort_order: 1, updated_at: 10 }));
    expect(await getPage("missing")).toBeNull();
  });

  it("repeats a failed listing once, and passes a second failure on", async () => {
    await seedPages([page("p")]);
    await sqlExecute("ALTER TABLE pages RENAME TO pages_away");
    let failures = 0;
    // The first listing fails for real; the table is back before the repetition.
    watchHostCalls(async (_call, forward) => {
      try {
        return await forward();
      } catch (error) {
        failures += 1;
        if (failures === 1) await sqlExecute("ALTER TABLE pages_away RENAME TO pages");
        throw error;
      }
    });
    expect((await listPages()).map((p) => p.id)).toEqual(["p"]);
    expect(failures).toBe(1);

    await sqlExecute("ALTER TABLE pages RENAME TO pages_gone");
    await expect(listPages()).rejects.toMatch(/no such table: pages/);
  });
});

describe("searchPages", () => {
  beforeEach(async () => {
    await seedPages([
      page("title-hit", { title: "Weekly Plan", updated_at: 50 }),
      page("body", { title: "正文", content: doc(text("Hello "), text("World", [{ type: "bold" }])), updated_at: 40 }),
      page("percent", { title: "折扣", content: doc(text("打 8% 折")), updated_at: 30 }),
      page("underscore", { title: "snake_case", updated_at: 20 }),
      page("link", {
        title: "链接",
        content: doc(text("见 ", []), text("别名", [{ type: "pageLink", attrs: { pageId: "x", label: "原始标题" } }])),
        updated_at: 60,
      }),
      page("image", {
        title: "图片",
        content: JSON.stringify({
          type: "doc",
          content: [{ type: "image", attrs: { src: "/a/paragraph.png", alt: "plan" } }],
        }),
        updated_at: 10,
      }),
    ]);
  });

  it.each([
    { query: "  ", ids: ["link", "title-hit", "body", "percent", "underscore", "image"] },
    { query: "paragraph", ids: [] },
    { query: "type", ids: [] },
    { query: "content", ids: [] },
    { query: "%", ids: ["percent"] },
    { query: "_", ids: ["underscore"] },
    { query: "s_a", ids: [] },
    { query: " weekly PLAN ", ids: ["title-hit"] },
    { query: "hello", ids: ["body"] },
    { query: "WORLD", ids: ["body"] },
    { query: "原始标题", ids: ["link"] },
    { query: "别名", ids: ["link"] },
    { query: "l", ids: ["title-hit", "body"] },
    { query: "plan", ids: ["title-hit"] },
  ])("$query finds $ids", async ({ query, ids }) => {
    expect((await searchPages(query)).map((p) => p.id)).toEqual(ids);
  });

  it("sends the statement with the trimmed query between percent signs", async () => {
    const calls = watchHostCalls();
    await searchPages(" 8% ");
    expect(calls.at(-1)?.args).toMatchObject({
      query: "SELECT * FROM pages WHERE title LIKE $1 OR content LIKE $1 ORDER BY updated_at DESC",
      values: ["%8%%"],
    });
  });
});
