// The texts the interface shows for pages: titles and icons with their
// fallbacks, edit times, excerpts, and the words found in stored documents.
import { childNodes, forEachDocumentNode, isJsonObject, parseJson } from "../common/documentNodes";
import type { Page, PageRef } from "./page";

/** The title of a new page, and of a page whose title is blank where one is shown. */
export const untitledTitle = "无标题";

/** The page's title as shown: the default title when it is blank. */
export function pageTitleOrDefault(title: string): string {
  return title.trim() || untitledTitle;
}

/** The page's icon, or "📄" when it has none. */
export function pageIconOrDefault(icon: string | null | undefined): string {
  return icon?.trim() || "📄";
}

export function toPageRefs(pages: readonly Page[]): PageRef[] {
  return pages.map((page) => ({ id: page.id, title: pageTitleOrDefault(page.title), icon: page.icon }));
}

const minute = 60_000;
const hour = 3_600_000;
const day = 86_400_000;
const week = 7 * day;

const dateOptions: Intl.DateTimeFormatOptions = { month: "short", day: "numeric", hour: "2-digit", minute: "2-digit" };

/** When a page was last edited, relative to now up to a week, then as a date without year. */
export function formatEditedAgo(time: number): string {
  const elapsed = Date.now() - time;
  if (elapsed < minute) return "刚刚编辑";
  if (elapsed < hour) return `${Math.floor(elapsed / minute)} 分钟前编辑`;
  if (elapsed < day) return `${Math.floor(elapsed / hour)} 小时前编辑`;
  if (elapsed < week) return `${Math.floor(elapsed / day)} 天前编辑`;
  return new Date(time).toLocaleString("zh-CN", dateOptions);
}


/**
 * One line of the document's text: every text node in document order, joined
 * by blanks, white space runs collapsed, cut to `maxLength` UTF-16 code units
 * with "…" when longer. Attribute values (alt texts, file names) are left out.
 */
export function plainTextExcerpt(content: string, maxLength = 80): string {
  const texts: string[] = [];
  forEachDocumentNode(parseJson(content), (node) => {
    const text = node["text"];
    if (typeof text === "string" && text !== "") texts.push(text);
  });
  const line = texts.join(" ").replace(/\s+/g, " ").trim();
  return line.length <= maxLength ? line : `${line.slice(0, maxLength)}…`;
}


/**
 * The texts a reader sees in a stored document: the text of every node and
 * the label of every page link, in document order. Key names, node types and
 * attribute values are not among them.
 */
export function visibleTexts(content: string): string[] {
  const texts: string[] = [];
  forEachDocumentNode(parseJson(content), (node) => {
    if (typeof node["text"] === "string") texts.push(node["text"]);
    const marks = node["marks"];
    if (!Array.isArray(marks)) return;
    for (const mark of marks) {
      if (!isJsonObject(mark) || mark["type"] !== "pageLink" || !isJsonObject(mark["attrs"])) continue;
      const label = mark["attrs"]["label"];
      if (typeof label === "string") texts.push(label);
    }
  });
  return texts;
}


/** The `text` of each node, concatenated; a node without text (a hard break) adds nothing. */
export function joinInlineText(nodes: readonly unknown[]): string {
  return nodes.map((node) => (isJsonObject(node) && typeof node["text"] === "string" ? node["text"] : "")).join("");
}

/**
 * The automatic title: the text of a level-1 heading that comes before every
 * top-level block other than paragraphs, trimmed; null when there is none or
 * it is blank.
 */
export function titleFromFirstHeading(content: string): string | null {
  const document = parseJson(content);
  const blocks = isJsonObject(document) && Array.isArray(document["content"]) ? document["content"] : [];
  for (const block of blocks) {
    if (isJsonObject(block) && block["type"] === "paragraph") continue;
    if (!isJsonObject(block) || block["type"] !== "heading") return null;
    const attrs = block["attrs"];
    if (!isJsonObject(attrs) || attrs["level"] !== 1) return null;
    return joinInlineText(childNodes(block)).trim() || null;
  }
  return null;
}

/**
 * The title a body save gives the page, or null when the title stays. The
 * leading heading names the page only while the title is blank or the
 * default, or still is the text that heading had before the edit: any other
 * title was chosen by the user (by hand, or as a copy's " 副本") and stays.
 */
export function automaticTitle(title: string, contentBefore: string, content: string): string | null {
  const heading = titleFromFirstHeading(content);
  if (heading === null) return null;
  const current = title.trim();
  if (current === "" || current === untitledTitle || current === titleFromFirstHeading(contentBefore)) return heading;
  return null;
}
