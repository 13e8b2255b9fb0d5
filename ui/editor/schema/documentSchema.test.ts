// The stored JSON form of a page body: every attribute with its default, in
// the key order export, backup and the outline rely on.
import type { Editor } from "@tiptap/core";
import { afterEach, describe, expect, it } from "vitest";
import { mountEditor, typeText, placeCursorAtEnd } from "../testing/pageEditorHarness";

let editor: Editor | null = null;
afterEach(() => {
  editor?.destroy();
  editor = null;
});

function stored(content: unknown): string {
  editor = mountEditor(content as object);
  return JSON.stringify(editor.getJSON());
}

describe("document JSON", () => {
  it.each([
    ["heading", { type: "heading", content: [{ type: "text", text: "T" }] }, '{"type":"heading","attrs":{"level":1},"content":[{"type":"text","text":"T"}]}'],
    ["code block", { type: "codeBlock" }, '{"type":"codeBlock","attrs":{"language":"plaintext"}}'],
    [
      "ordered list",
      { type: "orderedList", content: [{ type: "listItem", content: [{ type: "paragraph" }] }] },
      '{"type":"orderedList","attrs":{"start":1,"type":null},"content":[{"type":"listItem","content":[{"type":"paragraph"}]}]}',
    ],
    [
      "task list",
      { type: "taskList", content: [{ type: "taskItem", content: [{ type: "paragraph" }] }] },
      '{"type":"taskList","content":[{"type":"taskItem","attrs":{"checked":false},"content":[{"type":"paragraph"}]}]}',
    ],
    [
      "toggle block",
      { type: "details", content: [{ type: "detailsSummary" }, { type: "detailsContent", content: [{ type: "paragraph" }] }] },
      '{"type":"details","attrs":{"open":false},"content":[{"type":"detailsSummary"},{"type":"detailsContent","content":[{"type":"paragraph"}]}]}',
    ],
    [
      "marks",
      { type: "paragraph", content: [{ type: "text", text: "x", marks: [{ type: "bold" }, { type: "link", attrs: { href: "https://a.example" } }] }] },
      '{"type":"paragraph","content":[{"type":"text","marks":[{"type":"link","attrs":{"href":"https://a.example","target":"_blank","rel":"noopener noreferrer nofollow","class":null,"title":null}},{"type":"bold"}],"text":"x"}]}',
    ],
    [
      "page link",
      { type: "paragraph", content: [{ type: "text", text: "P", marks: [{ type: "pageLink", attrs: { pageId: "p1" } }] }] },
      '{"type":"paragraph","content":[{"type":"text","marks":[{"type":"pageLink","attrs":{"pageId":"p1","label":null}}],"text":"P"}]}',
    ],
  ])("%s keeps every attribute in order", (_name, block, expected) => {
    const json = stored({ type: "doc", content: [block, { type: "paragraph" }] });
    expect(json).toBe(`{"type":"doc","content":[${expected},{"type":"paragraph"}]}`);
  });

  it("renders code, inline code and headings with their classes", () => {
    stored({
      type: "doc",
      content: [
        { type: "codeBlock", attrs: { language: "js" }, content: [{ type: "text", text: "let a" }] },
        { type: "paragraph", content: [{ type: "text", text: "c", marks: [{ type: "code" }] }] },
        { type: "heading", attrs: { level: 9 }, content: [{ type: "text", text: "h" }] },
      ],
    });
    const html = editor!.getHTML();
    expect(html).toContain('<pre class="hljs-code-block"><code class="language-js">let a</code></pre>');
    expect(html).toContain('<code class="inline-code">c</code>');
    expect(html).toContain("<h1>h</h1>");
  });

  it("appends a paragraph after an edit that leaves a code block last", () => {
    stored({ type: "doc", content: [{ type: "codeBlock", content: [{ type: "text", text: "x" }] }] });
    placeCursorAtEnd(editor!, (type) => type === "codeBlock");
    typeText(editor!, "y");
    expect(editor!.getJSON().content?.map((block) => block.type)).toEqual(["codeBlock", "paragraph"]);
  });
});

describe("links", () => {
  it("keeps only web and mail links from pasted HTML", () => {
    stored("<p><a href=\"javascript:alert(1)\">a</a> <a href=\"file:///etc/passwd\">b</a> <a href=\"https://ok.example/\">c</a> <a href=\"mailto:me@ok.example\">d</a></p>");
    const hrefs = JSON.stringify(editor!.getJSON()).match(/"href":"[^"]*"/g);
    expect(hrefs).toEqual(['"href":"https://ok.example/"', '"href":"mailto:me@ok.example"']);
  });

  it("refuses to set a link to another scheme", () => {
    stored({ type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "word" }] }] });
    editor!.commands.selectAll();
    expect(editor!.commands.setLink({ href: "ftp://files.example" })).toBe(false);
    expect(editor!.commands.setLink({ href: "https://files.example" })).toBe(true);
  });

  it("links a typed web address", () => {
    stored({ type: "doc", content: [{ type: "paragraph" }] });
    placeCursorAtEnd(editor!, () => true);
    typeText(editor!, "see www.example.com ");
    expect(JSON.stringify(editor!.getJSON())).toContain('"href":"http://www.example.com"');
  });
});
