import { describe, expect, it } from "vitest";
import { blockToMarkdown, pageToMarkdown } from "./markdownExport";
import { countContentBlocks, parseStoredDoc } from "./storedDoc";

const text = (value: string, marks?: object[]) => (marks ? { type: "text", marks, text: value } : { type: "text", text: value });
const paragraph = (...content: object[]) => (content.length ? { type: "paragraph", content } : { type: "paragraph" });
const item = (...content: object[]) => ({ type: "listItem", content });

describe("blockToMarkdown", () => {
  it.each([
    ["a level-5 heading", { type: "heading", attrs: { level: 5 }, content: [text("深")] }, "### 深"],
    ["a heading without level", { type: "heading", content: [text("h")] }, "# h"],
    ["a hostile heading level", { type: "heading", attrs: { level: -2 }, content: [text("h")] }, "# h"],
    [
      "a numbered list starting at 4",
      { type: "orderedList", attrs: { start: 4 }, content: [item(paragraph(text("a"))), item(paragraph(text("b")))] },
      "1. a\n2. b",
    ],
    [
      "an item with a nested list",
      {
        type: "bulletList",
        content: [item(paragraph(text("outer")), { type: "bulletList", content: [item(paragraph(text("inner")))] })],
      },
      "- outer",
    ],
    ["an item led by another block", { type: "bulletList", content: [item({ type: "horizontalRule" }), item()] }, "- ---\n- "],
    [
      "a task list",
      {
        type: "taskList",
        content: [
          { type: "taskItem", attrs: { checked: true }, content: [paragraph(text("done"))] },
          { type: "taskItem", attrs: { checked: false }, content: [paragraph(text("open"))] },
        ],
      },
      "- [x] done\n- [ ] open",
    ],
    [
      "a quote of two blocks",
      { type: "blockquote", content: [paragraph(text("one")), { type: "heading", attrs: { level: 2 }, content: [text("two")] }] },
      "> one\n> ## two",
    ],
    [
      "a quote whose blocks span lines",
      {
        type: "blockquote",
        content: [
          paragraph(text("a"), { type: "hardBreak" }, text("b")),
          { type: "bulletList", content: [item(paragraph(text("x"))), item(paragraph(text("y")))] },
        ],
      },
      "> a  \n> b\n> - x\n> - y",
    ],
    [
      "code holding backticks",
      { type: "codeBlock", attrs: { language: "plaintext" }, content: [text("```\n`a` ````")] },
      "`````\n```\n`a` ````\n`````",
    ],
    ["yml code", { type: "codeBlock", attrs: { language: "yml" }, content: [text("a: 1")] }, "```yaml\na: 1\n```"],
    ["plain code", { type: "codeBlock", attrs: { language: "plaintext" }, content: [text("x")] }, "```\nx\n```"],
    ["code without language", { type: "codeBlock" }, "```\n\n```"],
    ["an image", { type: "image", attrs: { alt: "猫", src: "/s.png", filePath: "/f.png" } }, "![猫](/f.png)"],
    ["an image with src only", { type: "image", attrs: { src: "https://x/y.png" } }, "![](https://x/y.png)"],
    ["an attachment", { type: "fileAttachment", attrs: { fileName: "报告.pdf", filePath: "/a/b.pdf" } }, "[📎 报告.pdf](/a/b.pdf)"],
    ["an attachment without name", { type: "fileAttachment", attrs: {} }, "[📎 附件]()"],
    ["an image path with a blank", { type: "image", attrs: { filePath: "/my pics/a.png" } }, "![](</my pics/a.png>)"],
    ["an attachment path with a parenthesis", { type: "fileAttachment", attrs: { fileName: "f", filePath: "/a(1).pdf" } }, "[📎 f](</a(1).pdf>)"],
    [
      "a collapsible block",
      {
        type: "details",
        content: [
          { type: "detailsSummary", content: [text("标题")] },
          { type: "detailsContent", content: [paragraph(text("a")), paragraph(), paragraph(text("b"))] },
        ],
      },
      "<details>\n<summary>标题</summary>\n\na\nb\n</details>",
    ],
    ["a block without a form", { type: "table" }, null],
  ])("%s", (_name, block, markdown) => {
    expect(blockToMarkdown(block)).toBe(markdown);
  });

  it.each([
    [[text("b", [{ type: "bold" }])], "**b**"],
    [[text("i", [{ type: "italic" }]), text(" c", [{ type: "code" }])], "*i*` c`"],
    [[text("x", [{ type: "bold" }, { type: "italic" }])], "***x***"],
    [[text("s", [{ type: "strike" }, { type: "underline" }])], "s"],
    [[text("a"), { type: "hardBreak" }, text("b")], "a  \nb"],
    [[text("l", [{ type: "link", attrs: { href: "https://e.org" } }])], "[l](https://e.org)"],
    [[text("l", [{ type: "link", attrs: { href: "" } }])], "l"],
    [[text("P", [{ type: "bold" }, { type: "pageLink", attrs: { pageId: "id1", label: "页" } }])], "[[页|id1]]"],
    [[text("P", [{ type: "pageLink", attrs: { pageId: "id1", label: null } }, { type: "bold" }])], "**[[P|id1]]**"],
  ])("inline %j", (content, markdown) => {
    expect(blockToMarkdown(paragraph(...content))).toBe(markdown);
  });
});

describe("pageToMarkdown", () => {
  const doc = (...content: object[]) => JSON.stringify({ type: "doc", content });

  it("separates blocks by one empty line and ends with one line feed", () => {
    const content = doc(paragraph(text("a")), paragraph(), { type: "horizontalRule" }, paragraph(), paragraph());
    expect(pageToMarkdown("T", content)).toBe("# T\n\na\n\n\n\n---\n");
  });

  it.each([
    ["only empty paragraphs", doc(paragraph(), paragraph()), "# T\n"],
    ["content that is no document", "not json", "# T\n"],
    ["double-encoded content", JSON.stringify(JSON.stringify(JSON.parse(doc(paragraph(text("x")))))), "# T\n\nx\n"],
  ])("%s", (_name, content, markdown) => {
    expect(pageToMarkdown("T", content)).toBe(markdown);
  });

  it("writes 无标题 for an empty title and a blank title unchanged", () => {
    expect(pageToMarkdown("", doc())).toBe("# 无标题\n");
    expect(pageToMarkdown("  ", doc(paragraph(text("x"))))).toBe("#   \n\nx\n");
  });
});

describe("parseStoredDoc and countContentBlocks", () => {
  const inner = { type: "doc", content: [paragraph(text("x"))] };
  it.each([
    ["", null],
    ["   ", null],
    ["{", null],
    ['{"type":"paragraph"}', null],
    ["[1]", null],
    [JSON.stringify(inner), inner],
    [JSON.stringify(JSON.stringify(inner)), inner],
    [JSON.stringify(JSON.stringify(JSON.stringify(inner))), inner],
    [JSON.stringify(JSON.stringify(JSON.stringify(JSON.stringify(inner)))), null],
  ])("%j", (textValue, expected) => {
    expect(parseStoredDoc(textValue)).toEqual(expected);
  });

  it("counts blocks with content, not blank paragraphs or paragraphs of hard breaks", () => {
    const counted = {
      type: "doc",
      content: [
        paragraph(),
        paragraph(text("  ")),
        paragraph({ type: "hardBreak" }, { type: "hardBreak" }),
        paragraph(text("x")),
        { type: "horizontalRule" },
        { type: "codeBlock" },
      ],
    };
    expect(countContentBlocks(counted)).toBe(3);
  });
});
