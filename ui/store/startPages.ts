// Which page the interface opens at start-up: the welcome page on an empty
// table, else the page opened last, which this module remembers.
import { execute } from "./database";
import type { Page } from "./page";
import { listPages } from "./pageQueries";
import { pageSql } from "./pageSql";

const lastPageKey = "papyra:lastPageId";

/** The id of the page opened last, or null when none is stored or storage fails. */
export function getLastPageId(): string | null {
  try {
    return window.localStorage.getItem(lastPageKey);
  } catch {
    return null;
  }
}

/** Remembers the page made active, for the start page of the next run. */
export function setLastPageId(id: string): void {
  try {
    window.localStorage.setItem(lastPageKey, id);
  } catch {
    // Without it the next start opens the most recently updated page.
  }
}

/** The page opened last when it is still there, else the most recently updated one (the first among equals). */
export function pickStartPage(pages: readonly Page[]): string | null {
  const lastId = getLastPageId();
  if (lastId !== null && pages.some((page) => page.id === lastId)) return lastId;
  let latest: Page | undefined;
  for (const page of pages) {
    if (latest === undefined || page.updated_at > latest.updated_at) latest = page;
  }
  return latest?.id ?? null;
}

const welcomeTitle = "欢迎使用 Papyra";
const welcomeIcon = "📚";

// Written once as compact JSON; its text nodes carry `marks` after `text`,
// which the editor reads like its own order.
const welcomeContent = JSON.stringify({
  type: "doc",
  content: [
    { type: "heading", attrs: { level: 1 }, content: [{ type: "text", text: welcomeTitle }] },
    {
      type: "paragraph",
      content: [{ type: "text", text: "这是你的本地笔记空间，数据保存在 SQLite 中。" }],
    },
    {
      type: "paragraph",
      content: [
        { type: "text", text: "试试 " },
        { type: "text", text: "/", marks: [{ type: "code" }] },
        { type: "text", text: " 插入块，或 " },
        { type: "text", text: "[[", marks: [{ type: "code" }] },
        { type: "text", text: " 链接到其他页面。" },
      ],
    },
  ],
});

async function createWelcomePageOnEmptyTable(): Promise<Page | null> {
  if ((await listPages()).length > 0) return null;
  const now = Date.now();
  const id = crypto.randomUUID();
  await execute(pageSql.insertWelcome, [id, welcomeTitle, welcomeContent, welcomeIcon, now, now]);
  return {
    id,
    title: welcomeTitle,
    content: welcomeContent,
    parent_id: null,
    sort_order: 0,
    is_pinned: false,
    icon: welcomeIcon,
    cover: null,
    created_at: now,
    updated_at: now,
  };
}

// A start-up that runs twice at once (a development build mounts the root
// twice) would see the empty table twice; the second call joins the first.
let running: Promise<Page | null> | null = null;

/** Creates the welcome page when the table is empty; null when it is not. */
export function ensureWelcomePage(): Promise<Page | null> {
  running ??= createWelcomePageOnEmptyTable().finally(() => {
    running = null;
  });
  return running;
}
