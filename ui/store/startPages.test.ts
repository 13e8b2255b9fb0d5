import { afterEach, describe, expect, it, vi } from "vitest";
import { makeHostHome, removeHostHome, startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { getPage } from "./pageQueries";
import { ensureWelcomePage, pickStartPage } from "./startPages";
import { page, seedPages, statements, tableRows, watchHostCalls } from "./testing/pageTable";

let host: HeadlessHost | undefined;
afterEach(async () => {
  await host?.stop();
  host = undefined;
  vi.restoreAllMocks();
  localStorage.clear();
});

const welcomeContent =
  '{"type":"doc","content":[' +
  '{"type":"heading","attrs":{"level":1},"content":[{"type":"text","text":"欢迎使用 Papyra"}]},' +
  '{"type":"paragraph","content":[{"type":"text","text":"这是你的本地笔记空间，数据保存在 SQLite 中。"}]},' +
  '{"type":"paragraph","content":[{"type":"text","text":"试试 "},{"type":"text","text":"/","marks":[{"type":"code"}]},' +
  '{"type":"text","text":" 插入块，或 "},{"type":"text","text":"[[","marks":[{"type":"code"}]},' +
  '{"type":"text","text":" 链接到其他页面。"}]}]}';

describe("ensureWelcomePage", () => {
  it("creates the welcome page on an empty table, once across restarts", async () => {
    const home = makeHostHome();
    try {
      host = await startHeadlessHost({ home });
      const calls = watchHostCalls();
      const welcome = await ensureWelcomePage();
      expect(welcome).toEqual({
        id: expect.any(String),
        title: "欢迎使用 Papyra",
        content: welcomeContent,
        parent_id: null,
        sort_order: 0,
        is_pinned: false,
        icon: "📚",
        cover: null,
        created_at: expect.any(Number),
        updated_at: welcome?.created_at,
      });
      expect(await getPage(welcome?.id ?? "")).toEqual(welcome);
      expect(statements(calls)[1]).toBe(
        "INSERT INTO pages (id, title, content, parent_id, sort_order, is_pinned, icon, cover, created_at, updated_at)\n" +
          "     VALUES ($1, $2, $3, NULL, 0, 0, $4, NULL, $5, $6)",
      );

      await host.stop();
      host = await startHeadlessHost({ home });
      await expect(ensureWelcomePage()).resolves.toBeNull();
      expect((await tableRows()).map((row) => row.id)).toEqual([welcome?.id]);
    } finally {
      await host?.stop();
      host = undefined;
      removeHostHome(home);
    }
  });

  it("creates one page when two start-ups run at once", async () => {
    host = await startHeadlessHost();
    const [first, second] = await Promise.all([ensureWelcomePage(), ensureWelcomePage()]);
    expect(second).toEqual(first);
    expect(await tableRows()).toHaveLength(1);
  });

  it("writes nothing on a table with a page", async () => {
    host = await startHeadlessHost();
    await seedPages([page("mine")]);
    await expect(ensureWelcomePage()).resolves.toBeNull();
    expect((await tableRows()).map((row) => row.id)).toEqual(["mine"]);
  });
});

describe("pickStartPage", () => {
  const pages = [page("a", { updated_at: 5 }), page("b", { updated_at: 9 }), page("c", { updated_at: 9 })];

  it.each([
    { name: "an empty list", list: [], lastId: "a", start: null },
    { name: "the last opened page", list: pages, lastId: "a", start: "a" },
    { name: "the most recently updated without a last page", list: pages, lastId: null, start: "b" },
    { name: "the most recently updated when the last page is gone", list: pages, lastId: "gone", start: "b" },
  ])("$name gives $start", ({ list, lastId, start }) => {
    if (lastId !== null) localStorage.setItem("papyra:lastPageId", lastId);
    expect(pickStartPage(list)).toBe(start);
  });

  it("reads a storage failure as no last page", () => {
    localStorage.setItem("papyra:lastPageId", "a");
    // A web view with storage switched off throws on access.
    vi.spyOn(window, "localStorage", "get").mockImplementation(() => {
      throw new DOMException("storage is off", "SecurityError");
    });
    expect(pickStartPage(pages)).toBe("b");
  });
});
