// The code block's own input rule and keys, typed into a real editor.
import type { Editor, JSONContent } from "@tiptap/core";
import { afterEach, describe, expect, it } from "vitest";
import { mountEditor, placeCursorAtEnd, pressKey, typeText } from "../testing/pageEditorHarness";

let editor: Editor | null = null;
afterEach(() => {
  editor?.destroy();
  editor = null;
});

const text = (value: string): JSONContent => ({ type: "text", text: value });
const paragraph = (value?: string): JSONContent => ({ type: "paragraph", ...(value ? { content: [text(value)] } : {}) });
const code = (value: string): JSONContent => ({ type: "codeBlock", content: [text(value)] });

function open(...blocks: JSONContent[]): Editor {
  editor = mountEditor({ type: "doc", content: blocks });
  return editor;
}

function blocks(): string[] {
  const content = (editor!.getJSON().content ?? []) as JSONContent[];
  return content.map((block) => {
    const language = JSON.stringify(block.attrs?.["language"] ?? "");
    return `${block.type}:${language}:${(block.content ?? []).map((child) => child.text ?? "").join("")}`;
  });
}

/** A nested task list whose second item holds a paragraph and then a code block. */
function taskWithCode(): Editor {
  return open({
    type: "taskList",
    content: [
      { type: "taskItem", attrs: { checked: false }, content: [paragraph("first")] },
      {
        type: "taskItem",
        attrs: { checked: false },
        content: [paragraph("second"), { type: "codeBlock", content: [text("if x")] }],
      },
    ],
  });
}

describe("typing code", () => {
  it.each([
    ["three accents in an empty paragraph", "", "```", ['codeBlock:"plaintext":']],
    ["accents after text", "say ", "```", ['paragraph:"":say ```']],
    ["the tilde form", "", "~~~js ", ['codeBlock:"js":']],
  ])("%s", (_name, before, typed, expected) => {
    open(paragraph(before));
    placeCursorAtEnd(editor!, () => true);
    typeText(editor!, typed);
    expect(blocks().slice(0, expected.length)).toEqual(expected);
  });

  it("reads the language of an accent run that already stands in the block", () => {
    // Pasted accents with a language: the next typed character completes the run.
    open(paragraph("```t"));
    placeCursorAtEnd(editor!, () => true);
    typeText(editor!, "s");
    expect(blocks()[0]).toBe('codeBlock:"typescript":');
  });
});

describe("code block keys", () => {
  it("Tab and Enter in code inside a nested task item edit the code, not the list", () => {
    taskWithCode();
    placeCursorAtEnd(editor!, (type) => type === "codeBlock");
    expect(pressKey(editor!, "Tab")).toBe(true);
    expect(pressKey(editor!, "Enter")).toBe(true);
    typeText(editor!, "y");
    const json = JSON.stringify(editor!.getJSON());
    expect(json).toContain('"text":"if x\\t\\ny"');
    // Still two items: the second was neither indented nor split.
    expect(editor!.getJSON().content?.[0]?.content?.length).toBe(2);
  });

  it("Tab outside code still indents the task item", () => {
    taskWithCode();
    placeCursorAtEnd(editor!, (type, value) => type === "paragraph" && value === "second");
    pressKey(editor!, "Tab");
    expect(editor!.getJSON().content?.[0]?.content?.length).toBe(1);
  });

  it("a third Enter leaves the code block", () => {
    open(code("a\n\n"), paragraph("after"));
    placeCursorAtEnd(editor!, (type) => type === "codeBlock");
    pressKey(editor!, "Enter");
    expect(blocks()).toEqual(['codeBlock:"plaintext":a', 'paragraph:"":', 'paragraph:"":after']);
  });

  it.each([
    ["a paragraph", paragraph("next"), "paragraph"],
    ["a heading", { type: "heading", attrs: { level: 2 }, content: [text("next")] }, "codeBlock"],
  ])("ArrowDown at the end of code followed by %s", (_name, next, cursorIn) => {
    open(code("x"), next);
    placeCursorAtEnd(editor!, (type) => type === "codeBlock");
    pressKey(editor!, "ArrowDown");
    expect(editor!.state.selection.$from.parent.type.name).toBe(cursorIn);
  });

  it("Ctrl+Enter leaves the code block into a new paragraph", () => {
    open(code("x"), { type: "heading", attrs: { level: 2 }, content: [text("next")] });
    placeCursorAtEnd(editor!, (type) => type === "codeBlock");
    expect(pressKey(editor!, "Enter", { ctrl: true })).toBe(true);
    typeText(editor!, "p");
    expect(blocks().slice(0, 3)).toEqual(['codeBlock:"plaintext":x', 'paragraph:"":p', 'heading:"":next']);
  });

  it("Ctrl+Alt+C turns a paragraph into code and back", () => {
    open(paragraph("x"));
    placeCursorAtEnd(editor!, () => true);
    pressKey(editor!, "c", { ctrl: true, alt: true });
    expect(blocks()[0]).toBe('codeBlock:"plaintext":x');
    pressKey(editor!, "c", { ctrl: true, alt: true });
    expect(blocks()[0]).toBe('paragraph:"":x');
  });
});
