import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  automaticTitle,
  formatEditedAgo,
  joinInlineText,
  pageIconOrDefault,
  pageTitleOrDefault,
  plainTextExcerpt,
  titleFromFirstHeading,
  toPageRefs,
} from "./textHelpers";
import { page } from "./testing/pageTable";

const text = (value: string) => ({ type: "text", text: value });
const paragraph = (...content: object[]) => ({ type: "paragraph", ...(content.length ? { content } : {}) });
const heading = (level: number, ...content: object[]) => ({ type: "heading", attrs: { level }, content });
const doc = (...content: object[]) => JSON.stringify({ type: "doc", content });

describe("titleFromFirstHeading", () => {
  it.each([
    [
      "paragraphs before a level-1 heading",
      doc(paragraph(text("前言")), paragraph(), heading(1, text("  标题 "))),
      "标题",
    ],
    [
      "inline nodes joined, a hard break adding nothing",
      doc(heading(1, text("第"), { type: "hardBreak" }, text("一章"))),
      "第一章",
    ],
    ["a level-2 heading first", doc(heading(2, text("小节")), heading(1, text("标题"))), null],
    ["a list first", doc({ type: "bulletList", content: [] }, heading(1, text("标题"))), null],
    ["a code block first", doc({ type: "codeBlock", content: [text("x")] }, heading(1, text("标题"))), null],
    ["a level-1 heading of blanks", doc(heading(1, text("  \u3000 "))), null],
    ["a level given as text", doc({ type: "heading", attrs: { level: "1" }, content: [text("标题")] }), null],
    ["only paragraphs", doc(paragraph(text("正文"))), null],
    ["a document without content", JSON.stringify({ type: "doc" }), null],
    ["JSON that is no object", "42", null],
    ["text that is not JSON", "{not json", null],
  ])("%s", (_case, content, title) => {
    expect(titleFromFirstHeading(content)).toBe(title);
  });

  it("joinInlineText concatenates the texts of the nodes", () => {
    expect(joinInlineText([text("a"), { type: "hardBreak" }, text("b"), null])).toBe("ab");
  });
});

describe("automaticTitle", () => {
  const chapter = doc(heading(1, text("第一章 开端")));
  const renamed = doc(heading(1, text("第一章 序")));
  it.each([
    ["a blank title takes the heading", " ", doc(), chapter, "第一章 开端"],
    ["the default title takes the heading", "无标题", doc(paragraph(text("正文"))), chapter, "第一章 开端"],
    ["a title that is the heading before the edit follows it", "第一章 开端", chapter, renamed, "第一章 序"],
    ["a heading typed one key further is followed", "第一", doc(heading(1, text("第一"))), chapter, "第一章 开端"],
    ["a title chosen by hand stays", "读书笔记", chapter, renamed, null],
    ["a title chosen by hand stays at the first edit after reopening", "读书笔记", chapter, chapter, null],
    ["a copy's title stays", "第一章 开端 副本", chapter, renamed, null],
    ["a title that was the heading of another block stays", "小节", doc(heading(2, text("小节"))), chapter, null],
    ["no leading level-1 heading leaves even a blank title", "", chapter, doc(heading(2, text("小节"))), null],
    ["an unreadable body before the edit counts as no heading", "第一章 开端", "{not json", renamed, null],
  ])("%s", (_case, title, before, after, expected) => {
    expect(automaticTitle(title, before, after)).toBe(expected);
  });
});

describe("plainTextExcerpt", () => {
  const eighty = "一二三四五六七八九十".repeat(8);

  it.each([
    [
      "texts joined by blanks, white space collapsed",
      doc(paragraph(text("半"), text("粗")), paragraph(text(" a\n\u00a0b\u3000c "))),
      "半 粗 a b c",
    ],
    ["exactly the maximum length", doc(paragraph(text(eighty))), eighty],
    ["one more than the maximum", doc(paragraph(text(`${eighty}尾`))), `${eighty}…`],
    ["an image only", doc({ type: "image", attrs: { src: "/a.png", alt: "说明" } }), ""],
    ["text that is not JSON", "<p>", ""],
  ])("%s", (_case, content, excerpt) => {
    expect(plainTextExcerpt(content)).toBe(excerpt);
  });

  it("counts UTF-16 code units", () => {
    // Each emoji is two code units, so four of them fill a maximum of 8.
    expect(plainTextExcerpt(doc(paragraph(text("😀😀😀😀😀"))), 8)).toBe("😀😀😀😀…");
  });
});

describe("pageIconOrDefault", () => {
  it.each([
    [" 📚 ", "📚"],
    ["", "📄"],
    ["  ", "📄"],
    [null, "📄"],
    [undefined, "📄"],
  ])("%j gives %s", (icon, shown) => {
    expect(pageIconOrDefault(icon)).toBe(shown);
  });
});

describe("pageTitleOrDefault", () => {
  it.each([
    ["读书笔记", "读书笔记"],
    ["", "无标题"],
    ["  \t", "无标题"],
    [" 甲 ", "甲"],
  ])("%j is shown as %j", (title, shown) => {
    expect(pageTitleOrDefault(title)).toBe(shown);
  });
});

describe("formatEditedAgo", () => {
  // 2026-03-05 14:07 in the machine's own time zone.
  const now = new Date(2026, 2, 5, 14, 7).getTime();
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(now);
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  const minute = 60_000;
  const hour = 60 * minute;
  const day = 24 * hour;
  it.each([
    [-5 * minute, "刚刚编辑"],
    [59_999, "刚刚编辑"],
    [60_000, "1 分钟前编辑"],
    [59 * minute + 59_999, "59 分钟前编辑"],
    [hour, "1 小时前编辑"],
    [23 * hour + 59 * minute, "23 小时前编辑"],
    [day, "1 天前编辑"],
    [6 * day + 23 * hour, "6 天前编辑"],
    [7 * day, "2月26日 14:07"],
  ])("%i ms ago gives %s", (ago, label) => {
    expect(formatEditedAgo(now - ago)).toBe(label);
  });
});

describe("toPageRefs", () => {
  it("keeps the list order, trims titles, names blank ones and keeps null icons", () => {
    expect(toPageRefs([page("a", { title: "  甲 ", icon: "📚" }), page("b", { title: "  " })])).toEqual([
      { id: "a", title: "甲", icon: "📚" },
      { id: "b", title: "无标题", icon: null },
    ]);
  });
});
