import type { Editor, Range } from "@tiptap/core";
import { insertAttachmentsFromDialog, insertImageFromDialog } from "../../media";
import { insertCodeBlock } from "../schema";
import { insertToggleBlock, runAfterDeletingRange } from "./blockCommands";

export interface InsertBlockItem {
  /** Unique; also the list key. */
  title: string;
  subtitle: string;
  icon: string;
  keywords: readonly string[];
  command: (target: { editor: Editor; range: Range }) => void;
}

function blockItem(
  title: string,
  subtitle: string,
  icon: string,
  keywords: readonly string[],
  apply: (editor: Editor) => void,
): InsertBlockItem {
  return { title, subtitle, icon, keywords, command: ({ editor, range }) => runAfterDeletingRange(editor, range, () => apply(editor)) };
}

export function codeBlockInsertItem(title: string, language: string, extraKeywords: readonly string[] = []): InsertBlockItem {
  return blockItem(title, "语法高亮代码块", "</>", ["code", "代码", "代码块", ...extraKeywords], (editor) =>
    insertCodeBlock(editor, language),
  );
}

export const codeBlockInsertItems: readonly InsertBlockItem[] = [
  codeBlockInsertItem("代码块", "plaintext", ["plain"]),
  codeBlockInsertItem("代码 · JavaScript", "javascript", ["js"]),
  codeBlockInsertItem("代码 · TypeScript", "typescript", ["ts"]),
  codeBlockInsertItem("代码 · Python", "python", ["py"]),
  codeBlockInsertItem("代码 · Rust", "rust"),
  codeBlockInsertItem("代码 · SQL", "sql"),
  codeBlockInsertItem("代码 · JSON", "json"),
  codeBlockInsertItem("代码 · Bash", "bash", ["shell", "sh"]),
];

export const insertBlockItems: readonly InsertBlockItem[] = [
  blockItem("正文", "普通段落", "¶", ["text", "paragraph", "段落"], (editor) => editor.chain().focus().setParagraph().run()),
  blockItem("标题 1", "大号章节标题", "H1", ["heading", "h1", "标题"], (editor) =>
    editor.chain().focus().toggleHeading({ level: 1 }).run(),
  ),
  blockItem("标题 2", "中号标题", "H2", ["heading", "h2"], (editor) => editor.chain().focus().toggleHeading({ level: 2 }).run()),
  blockItem("标题 3", "小号标题", "H3", ["heading", "h3"], (editor) => editor.chain().focus().toggleHeading({ level: 3 }).run()),
  blockItem("无序列表", "项目符号列表", "•", ["bullet", "list", "列表"], (editor) => editor.chain().focus().toggleBulletList().run()),
  blockItem("有序列表", "编号列表", "1.", ["ordered", "number"], (editor) => editor.chain().focus().toggleOrderedList().run()),
  blockItem("待办清单", "可勾选的任务", "☑", ["todo", "task", "待办"], (editor) => editor.chain().focus().toggleTaskList().run()),
  blockItem("引用", "引用块", "❝", ["quote", "blockquote"], (editor) => editor.chain().focus().toggleBlockquote().run()),
  ...codeBlockInsertItems,
  {
    title: "图片",
    subtitle: "从本机选择图片",
    icon: "🖼",
    keywords: ["image", "picture", "photo", "图"],
    command: ({ editor, range }) => void insertImageFromDialog(editor, range),
  },
  {
    title: "附件",
    subtitle: "可多选文件上传",
    icon: "📎",
    keywords: ["attachment", "file", "upload", "附件", "文件"],
    command: ({ editor, range }) => void insertAttachmentsFromDialog(editor, range),
  },
  blockItem("折叠块", "可展开/收起的 Toggle", "▸", ["toggle", "collapse", "折叠", "展开"], insertToggleBlock),
  {
    title: "页面链接",
    subtitle: "输入 [[ 选择页面",
    icon: "🔗",
    keywords: ["link", "wiki", "链接", "双链"],
    // One step, so the "[[" suggestion sees its trigger arrive with the cursor after it.
    command: ({ editor, range }) => editor.chain().focus().insertContentAt(range, "[[").run(),
  },
  blockItem("分割线", "水平分隔", "\u2014", ["divider", "hr", "分割"], (editor) => editor.chain().focus().setHorizontalRule().run()),
];

/** The entries whose title, subtitle or a keyword holds the query; all of them for an empty one. */
export function filterInsertBlockItems(query: string): readonly InsertBlockItem[] {
  const q = query.trim().toLowerCase();
  if (q === "") return insertBlockItems;
  return insertBlockItems.filter(
    (item) =>
      item.title.toLowerCase().includes(q) ||
      item.subtitle.toLowerCase().includes(q) ||
      item.keywords.some((keyword) => keyword.toLowerCase().includes(q)),
  );
}
