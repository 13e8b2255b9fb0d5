import { Editor, type JSONContent } from "@tiptap/core";
import { describe, expect, it } from "vitest";
import { editorExtensions } from "../editor/schema/editorExtensions";
import { markdownTitle, markdownToDocJson } from "./markdownBlocks";
import { pageToMarkdown } from "./markdownExport";

const text = (value: string, marks?: object[]) => (marks ? { type: "text", marks, text: value } : { type: "text", text: value });
const paragraph = (...content: object[]) => (content.length ? { type: "paragraph", content } : { type: "paragraph" });
const listItem = (...content: object[]) => ({ type: "listItem", content });
const link = (href: string) => ({
  type: "link",
  attrs: { href, target: "_blank", rel: "noopener noreferrer nofollow", class: null, title: null },
});
const importedLink = (href: string) => ({ type: "link", attrs: { href, target: "_blank", rel: "noopener noreferrer" } });

const everyInlineForm = (linkMark: object) =>
  paragraph(
    text("b", [{ type: "bold" }]),
    text(" "),
    text("i", [{ type: "italic" }]),
    text(" "),
    text("c", [{ type: "code" }]),
    text(" "),
    text("site", [linkMark]),
    text(" "),
    text("页", [{ type: "pageLink", attrs: { pageId: "3f2c", label: "页" } }]),
  );

/** Each block as the editor stores it, and as it comes back from export then import; null when it is lost. */
const cases: [string, object, object | null][] = [
  ["a paragraph with every inline form", everyInlineForm(link("https://e.org")), everyInlineForm(importedLink("https://e.org"))],
  ["a paragraph with a hard break", paragraph(text("a"), { type: "hardBreak" }, text("b")), paragraph(text("a"), { type: "hardBreak" }, text("b"))],
  ["strike and underline lose their marks", paragraph(text("s", [{ type: "strike" }, { type: "underline" }])), paragraph(text("s"))],
  ["an empty paragraph is lost", paragraph(), null],
  ["a level-2 heading", { type: "heading", attrs: { level: 2 }, content: [text("h")] }, { type: "heading", attrs: { level: 2 }, content: [text("h")] }],
  ["a level-5 heading becomes level 3", { type: "heading", attrs: { level: 5 }, content: [text("h")] }, { type: "heading", attrs: { level: 3 }, content: [text("h")] }],
  [
    "a bullet list keeps only each item's first block",
    { type: "bulletList", content: [listItem(paragraph(text("a")), { type: "bulletList", content: [listItem(paragraph(text("x")))] }), listItem(paragraph(text("b")))] },
    { type: "bulletList", content: [listItem(paragraph(text("a"))), listItem(paragraph(text("b")))] },
  ],
  [
    "a numbered list loses its start",
    { type: "orderedList", attrs: { start: 4, type: null }, content: [listItem(paragraph(text("a")))] },
    { type: "orderedList", content: [listItem(paragraph(text("a")))] },
  ],
  [
    "a task list",
    { type: "taskList", content: [{ type: "taskItem", attrs: { checked: true }, content: [paragraph(text("t"))] }] },
    { type: "taskList", content: [{ type: "taskItem", attrs: { checked: true }, content: [paragraph(text("t"))] }] },
  ],
  [
    "a quote of two paragraphs becomes one paragraph with a break",
    { type: "blockquote", content: [paragraph(text("q1")), paragraph(text("q2"))] },
    { type: "blockquote", content: [paragraph(text("q1"), { type: "hardBreak" }, text("q2"))] },
  ],
  [
    "a code block with a normalised language",
    { type: "codeBlock", attrs: { language: "yml" }, content: [text("a: 1\n  b: [2]")] },
    { type: "codeBlock", attrs: { language: "yaml" }, content: [text("a: 1\n  b: [2]")] },
  ],
  [
    "a plain code block loses its language attribute",
    { type: "codeBlock", attrs: { language: "plaintext" }, content: [text("x")] },
    { type: "codeBlock", content: [text("x")] },
  ],
  [
    "code holding lines of backticks",
    { type: "codeBlock", attrs: { language: "python" }, content: [text("```\nx = 1\n````")] },
    { type: "codeBlock", attrs: { language: "python" }, content: [text("```\nx = 1\n````")] },
  ],
  [
    "a quote of a broken paragraph, a list, code and a nested quote",
    {
      type: "blockquote",
      content: [
        paragraph(text("a"), { type: "hardBreak" }, text("b")),
        { type: "bulletList", content: [listItem(paragraph(text("x"))), listItem(paragraph(text("y")))] },
        { type: "codeBlock", attrs: { language: "plaintext" }, content: [text("one\n\ntwo")] },
        { type: "blockquote", content: [paragraph(text("deep"))] },
      ],
    },
    {
      type: "blockquote",
      content: [
        paragraph(text("a"), { type: "hardBreak" }, text("b")),
        { type: "bulletList", content: [listItem(paragraph(text("x"))), listItem(paragraph(text("y")))] },
        { type: "codeBlock", content: [text("one\n\ntwo")] },
        { type: "blockquote", content: [paragraph(text("deep"))] },
      ],
    },
  ],
  [
    "lone asterisks stay text",
    paragraph(text("2 * 3 * 4 and rm *.tmp *.bak")),
    paragraph(text("2 * 3 * 4 and rm *.tmp *.bak")),
  ],
  [
    "italic text ending in a blank keeps the blank outside",
    paragraph(text(" word ", [{ type: "italic" }]), text("tail")),
    paragraph(text(" "), text("word", [{ type: "italic" }]), text(" tail")),
  ],
  ["a rule", { type: "horizontalRule" }, { type: "horizontalRule" }],
  [
    "an image keeps alt and path only",
    { type: "image", attrs: { src: "/d/page-assets/p/i.png", alt: "图", title: "t", width: 10, height: 20, filePath: "/d/page-assets/p/i.png" } },
    { type: "image", attrs: { alt: "图", filePath: "/d/page-assets/p/i.png", src: "/d/page-assets/p/i.png" } },
  ],
  [
    "an attachment loses its type and size",
    { type: "fileAttachment", attrs: { filePath: "/d/page-attachments/p/a.pdf", fileName: "报告.pdf", mimeType: "application/pdf", fileSize: 5 } },
    { type: "fileAttachment", attrs: { fileName: "报告.pdf", filePath: "/d/page-attachments/p/a.pdf", mimeType: "", fileSize: 0 } },
  ],
  [
    "an image whose path holds blanks and parentheses",
    { type: "image", attrs: { alt: "图", filePath: "/d/my pics/cat (1).png", src: "/d/my pics/cat (1).png" } },
    { type: "image", attrs: { alt: "图", filePath: "/d/my pics/cat (1).png", src: "/d/my pics/cat (1).png" } },
  ],
  [
    "an attachment whose path holds a parenthesis",
    { type: "fileAttachment", attrs: { filePath: "/d/a(2).pdf", fileName: "a.pdf" } },
    { type: "fileAttachment", attrs: { fileName: "a.pdf", filePath: "/d/a(2).pdf", mimeType: "", fileSize: 0 } },
  ],
];

describe("export then import", () => {
  it.each(cases)("%s", (_name, block, expected) => {
    const markdown = pageToMarkdown("标题", JSON.stringify({ type: "doc", content: [paragraph(text("前")), block, paragraph(text("后"))] }));
    expect(markdownTitle(markdown)).toBe("标题");
    const back = (JSON.parse(markdownToDocJson(markdown)) as { content: unknown[] }).content;
    expect(back).toEqual([paragraph(text("前")), ...(expected === null ? [] : [expected]), paragraph(text("后"))]);
    // What came back goes out and in again unchanged.
    const again = pageToMarkdown("标题", JSON.stringify({ type: "doc", content: back }));
    expect(JSON.parse(markdownToDocJson(again)).content).toEqual(back);
  });

  it("gives back what the page editor holds, from what the page editor stored", () => {
    /** The document as the page editor holds it: every attribute, the schema's rules applied. */
    const inEditor = (content: JSONContent[]): JSONContent => {
      const editor = new Editor({ extensions: editorExtensions, content: { type: "doc", content } });
      const json = editor.getJSON();
      editor.destroy();
      return json;
    };
    const stored = inEditor(cases.map(([, block]) => block));
    const back = JSON.parse(markdownToDocJson(pageToMarkdown("标题", JSON.stringify(stored)))) as JSONContent;
    expect(inEditor(back.content ?? [])).toEqual(inEditor(cases.flatMap(([, , expected]) => (expected === null ? [] : [expected]))));
  });

  it("reads a collapsible block back as paragraphs", () => {
    const details = {
      type: "details",
      attrs: { open: false },
      content: [
        { type: "detailsSummary", content: [text("s")] },
        { type: "detailsContent", content: [paragraph(text("body"))] },
      ],
    };
    const markdown = pageToMarkdown("T", JSON.stringify({ type: "doc", content: [details] }));
    expect(JSON.parse(markdownToDocJson(markdown)).content).toEqual([
      paragraph(text("<details>"), { type: "hardBreak" }, text("<summary>s</summary>")),
      paragraph(text("body"), { type: "hardBreak" }, text("</details>")),
    ]);
  });
});
