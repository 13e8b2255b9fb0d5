import { describe, expect, it } from "vitest";
import { markdownTitle, markdownToDocJson, titleFromMarkdownFilePath } from "./markdownBlocks";
import { parseMarkdownInline } from "./markdownInline";

const text = (value: string, marks?: object[]) => (marks ? { type: "text", marks, text: value } : { type: "text", text: value });
const paragraph = (...content: object[]) => (content.length ? { type: "paragraph", content } : { type: "paragraph" });
const hardBreak = { type: "hardBreak" };
const blocks = (markdown: string) => (JSON.parse(markdownToDocJson(markdown)) as { content: unknown[] }).content;
const listItem = (value: string) => ({ type: "listItem", content: [paragraph(text(value))] });

describe("markdownToDocJson", () => {
  it.each([
    ["a title line and no heading in the body", "# 标题\n\n正文", [paragraph(text("正文"))]],
    [
      "an indented title line, which is also a heading",
      " # 标题\n正文",
      [{ type: "heading", attrs: { level: 1 }, content: [text("标题")] }, paragraph(text("正文"))],
    ],
    ["four # as level 3", "x\n\n#### 四", [paragraph(text("x")), { type: "heading", attrs: { level: 3 }, content: [text("四")] }]],
    ["seven # as a paragraph", "####### 七", [paragraph(text("####### 七"))]],
    ["an indented bullet between bullets", "- a\n  - b\n- c", [{ type: "bulletList", content: [listItem("a"), listItem("b"), listItem("c")] }]],
    [
      "a blank line between items starts a new list",
      "1. a\n\n7. b",
      [{ type: "orderedList", content: [listItem("a")] }, { type: "orderedList", content: [listItem("b")] }],
    ],
    [
      "a task line after a bullet starts a new list",
      "- a\n- [X] done\n* [ ] open",
      [
        { type: "bulletList", content: [listItem("a")] },
        {
          type: "taskList",
          content: [
            { type: "taskItem", attrs: { checked: true }, content: [paragraph(text("done"))] },
            { type: "taskItem", attrs: { checked: false }, content: [paragraph(text("open"))] },
          ],
        },
      ],
    ],
    [
      "quote lines around a bare >",
      "> one\n>\n>  two",
      [{ type: "blockquote", content: [paragraph(text("one"), hardBreak, hardBreak, text(" two"))] }],
    ],
    [
      "two quote runs split by an empty line",
      "> one\n\n> two",
      [{ type: "blockquote", content: [paragraph(text("one")), paragraph(text("two"))] }],
    ],
    ["an indented > as a paragraph", " > no", [paragraph(text(" > no"))]],
    [
      "an attachment line with blanks around it",
      "   [📎  报告.pdf ](/a/报告.pdf)  ",
      [{ type: "fileAttachment", attrs: { fileName: "报告.pdf", filePath: "/a/报告.pdf", mimeType: "", fileSize: 0 } }],
    ],
    ["an image line", "![猫](./cat.png)", [{ type: "image", attrs: { alt: "猫", filePath: "./cat.png", src: "./cat.png" } }]],
    [
      "an HTML image tag, the rest of the line dropped",
      `<IMG alt="图" src='pic.png'> tail`,
      [{ type: "image", attrs: { alt: "图", filePath: "pic.png", src: "pic.png" } }],
    ],
    ["an HTML image tag without a quoted src", "<img src=pic.png>", [paragraph(text("<img src=pic.png>"))]],
    ["a fence closed at once", "```js\n```", [{ type: "codeBlock", attrs: { language: "js" } }]],
    [
      "a longer fence, closed only by as many backticks",
      "````md\n```\nx\n```\n`````\nafter",
      [{ type: "codeBlock", attrs: { language: "md" }, content: [text("```\nx\n```")] }, paragraph(text("after"))],
    ],
    [
      "a quote holding a list and code",
      "> lead\n> - a\n> - b\n> ```\n> x\n> ```",
      [
        {
          type: "blockquote",
          content: [
            paragraph(text("lead")),
            { type: "bulletList", content: [listItem("a"), listItem("b")] },
            { type: "codeBlock", content: [text("x")] },
          ],
        },
      ],
    ],
    [
      "image and attachment paths in angle brackets",
      "![猫](<my cat (1).png>)\n[📎 a](<b c.pdf>)",
      [
        { type: "image", attrs: { alt: "猫", filePath: "my cat (1).png", src: "my cat (1).png" } },
        { type: "fileAttachment", attrs: { fileName: "a", filePath: "b c.pdf", mimeType: "", fileSize: 0 } },
      ],
    ],
    [
      "a fence never closed takes every line",
      "```\na\n\n# b",
      [{ type: "codeBlock", content: [text("a\n\n# b")] }],
    ],
    ["rules", "---\n***\n ___ ", [{ type: "horizontalRule" }, { type: "horizontalRule" }, { type: "horizontalRule" }]],
    [
      "a paragraph ends where a block begins",
      "  lead\nnext\n- item",
      [paragraph(text("  lead"), hardBreak, text("next")), { type: "bulletList", content: [listItem("item")] }],
    ],
    [
      "details read as paragraphs",
      "<details>\n<summary>s</summary>\n\nbody\n</details>",
      [paragraph(text("<details>"), hardBreak, text("<summary>s</summary>")), paragraph(text("body"), hardBreak, text("</details>"))],
    ],
  ])("%s", (_name, markdown, expected) => {
    expect(blocks(markdown)).toEqual(expected);
  });

  it("reads carriage-return line feeds like line feeds", () => {
    const markdown = "# T\n\n- a\n- b\n\n> q\n\n```\nx\ny\n```\n";
    expect(markdownToDocJson(markdown.replace(/\n/g, "\r\n"))).toBe(markdownToDocJson(markdown));
  });

  it("gives the empty document when nothing but a title is there", () => {
    expect(markdownToDocJson("# 只有标题\n\n\n")).toBe('{"type":"doc","content":[{"type":"paragraph"}]}');
  });
});

describe("parseMarkdownInline", () => {
  it.each([
    ["", []],
    ["plain", [text("plain")]],
    ["a **b** c", [text("a "), text("b", [{ type: "bold" }]), text(" c")]],
    ["**a*b**", [text("*"), text("a", [{ type: "italic" }]), text("b**")]],
    ["*i* `c`", [text("i", [{ type: "italic" }]), text(" "), text("c", [{ type: "code" }])]],
    ["[[页|abc]]", [text("页", [{ type: "pageLink", attrs: { pageId: "abc", label: "页" } }])]],
    ["[[只有名]]", [text("只有名")]],
    ["see ![x](y.png) here", [text("see ![x](y.png) here")]],
    [
      "[site](https://e.org/a)",
      [text("site", [{ type: "link", attrs: { href: "https://e.org/a", target: "_blank", rel: "noopener noreferrer" } }])],
    ],
    [
      "[mail](MAILTO:a@b.c)",
      [text("mail", [{ type: "link", attrs: { href: "MAILTO:a@b.c", target: "_blank", rel: "noopener noreferrer" } }])],
    ],
    ["[x](javascript:alert(1))", [text("[x](javascript:alert(1))")]],
    ["[x](file:///etc/passwd) [y](data:text/html,1)", [text("[x](file:///etc/passwd) [y](data:text/html,1)")]],
    ["**bold** and ** not", [text("bold", [{ type: "bold" }]), text(" and ** not")]],
    ["2 * 3 * 4", [text("2 * 3 * 4")]],
    ["rm *.tmp *.bak", [text("rm *.tmp *.bak")]],
    ["*a *b* c*", [text("*a "), text("b", [{ type: "italic" }]), text(" c*")]],
  ])("%j", (line, expected) => {
    expect(parseMarkdownInline(line)).toEqual(expected);
  });

  it.each(["[", "*", "[[", "![", "`", "[a]("])("reads a 200 KB line of %j as plain text", (unit) => {
    const line = unit.repeat(Math.ceil(200_000 / unit.length));
    expect(parseMarkdownInline(line)).toEqual([text(line)]);
    // A letter first, so that a line of backticks is no code fence.
    expect(blocks(`a${line}`)).toEqual([paragraph(text(`a${line}`))]);
  });

  it("reads a 200 KB line of \"*[\" as italic and plain brackets, in turn", () => {
    const nodes = parseMarkdownInline("*[".repeat(100_000));
    expect(nodes).toHaveLength(100_000);
    expect(new Set(nodes.map((node) => JSON.stringify(node))).size).toBe(2);
    expect(nodes.slice(0, 2)).toEqual([text("[", [{ type: "italic" }]), text("[")]);
    expect(nodes.at(-1)).toEqual(text("["));
    expect(blocks(`# t\n\n${"*[".repeat(100_000)}`)).toEqual([{ type: "paragraph", content: nodes }]);
  });
});

describe("hostile block lines", () => {
  it.each(["- ", "> ", "#", "<img src=", "[📎 ", "1. ", "![a](", "- [ ] ", "* ", "    "])(
    "a 200 KB line of %j gives one block",
    (unit) => {
      expect(blocks(unit.repeat(Math.ceil(200_000 / unit.length)))).toHaveLength(1);
    },
  );
});

describe("titles", () => {
  it.each([
    ["# 标题  \nbody", "标题"],
    ["  # 缩进\n", "缩进"],
    ["#没有空格", ""],
    ["正文", ""],
  ])("markdownTitle of %j is %j", (markdown, title) => {
    expect(markdownTitle(markdown)).toBe(title);
  });

  it.each([
    ["/home/u/笔记.MD", "笔记"],
    ["C:\\docs\\plan.markdown", "plan"],
    ["/a/notes.txt.bak", "notes.txt.bak"],
    ["/a/ .md", "导入的笔记"],
  ])("titleFromMarkdownFilePath of %j is %j", (path, title) => {
    expect(titleFromMarkdownFilePath(path)).toBe(title);
  });
});
