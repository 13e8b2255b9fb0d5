// Highlighting in a real editor: what a page shows at once and after its
// later slices, and that a change highlights only the blocks it touches.
import type { Editor, JSONContent } from "@tiptap/core";
import { afterEach, describe, expect, it, vi } from "vitest";
import { mountEditor, placeCursorAtEnd, typeText } from "../testing/pageEditorHarness";
import { codeHighlighter } from "./codeHighlighter";
import { firstScreenSpan } from "./codeHighlightPlugin";

let editor: Editor | null = null;
afterEach(() => {
  vi.restoreAllMocks();
  editor?.destroy();
  editor = null;
});

const text = (value: string): JSONContent => ({ type: "text", text: value });
const paragraph = (value: string): JSONContent => ({ type: "paragraph", content: [text(value)] });
const code = (value: string, language = "javascript"): JSONContent => ({ type: "codeBlock", attrs: { language }, content: [text(value)] });

function open(...blocks: JSONContent[]): Editor {
  editor = mountEditor({ type: "doc", content: blocks });
  return editor;
}

/** The highlighted words of each code block, as "class:text". */
function highlighted(): string[][] {
  return [...editor!.view.dom.querySelectorAll("pre")].map((block) =>
    [...block.querySelectorAll("span[class^='hljs-']")].map((span) => `${span.className}:${span.textContent}`),
  );
}

describe("code highlighting", () => {
  it("shows the tokens of each block in its language, and follows a new language", () => {
    open(code("const a = 1;"), paragraph("between"), code("def f(): pass", "plaintext"));
    expect(highlighted()).toEqual([["hljs-keyword:const", "hljs-number:1"], []]);

    placeCursorAtEnd(editor!, (type, value) => type === "codeBlock" && value.startsWith("def"));
    editor!.commands.updateAttributes("codeBlock", { language: "python" });
    expect(highlighted()[1]).toContain("hljs-keyword:def");
  });

  it("highlights again only the code block a keystroke lands in", () => {
    open(code("let a = 1;"), paragraph("text"), code("let b = 2;"));
    const highlight = vi.spyOn(codeHighlighter, "highlight");

    placeCursorAtEnd(editor!, (type) => type === "paragraph");
    typeText(editor!, "more");
    expect(highlight).not.toHaveBeenCalled();

    placeCursorAtEnd(editor!, (_type, value) => value === "let b = 2;");
    typeText(editor!, " return");
    expect(highlight).toHaveBeenCalledTimes(" return".length);
    expect(highlighted()).toEqual([
      ["hljs-keyword:let", "hljs-number:1"],
      ["hljs-keyword:let", "hljs-number:2", "hljs-keyword:return"],
    ]);
  });

  it("drops the highlighting of a code block turned into a paragraph", () => {
    open(code("const a = 1;"), paragraph("after"));
    placeCursorAtEnd(editor!, (type) => type === "codeBlock");
    editor!.commands.setParagraph();
    expect(editor!.view.dom.querySelectorAll("span[class^='hljs-']")).toHaveLength(0);
  });

  it("highlights the start of a long page at once and the rest in later slices", async () => {
    const filler = "a paragraph of about fifty characters of plain text";
    const blocks = Array.from({ length: 600 }, (_, index) => (index % 3 === 0 ? code(`const v${index} = ${index};`) : paragraph(filler)));
    open(...blocks);
    expect(editor!.state.doc.content.size).toBeGreaterThan(2 * firstScreenSpan);
    const first = highlighted();
    expect(first[0]).toEqual(["hljs-keyword:const", "hljs-number:0"]);
    expect(first.at(-1)).toEqual([]);

    await vi.waitFor(() => expect(highlighted().at(-1)).toEqual(["hljs-keyword:const", "hljs-number:597"]));
    expect(highlighted().every((tokens) => tokens.length === 2)).toBe(true);
  });
});
