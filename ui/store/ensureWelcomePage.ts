import { listPages } from "./listPages";
import type { Page } from "./page";
import { execute } from "./sql";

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

const insertQuery =
  "INSERT INTO pages (id, title, content, parent_id, sort_order, is_pinned, icon, cover, created_at, updated_at)\n" +
  "     VALUES ($1, $2, $3, NULL, 0, 0, $4, NULL, $5, $6)";

async function createWelcomePageOnEmptyTable(): Promise<Page | null> {
  if ((await listPages()).length > 0) return null;
  const now = Date.now();
  const id = crypto.randomUUID();
  await execute(insertQuery, [id, welcomeTitle, welcomeContent, welcomeIcon, now, now]);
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
