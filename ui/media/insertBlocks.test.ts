import type { Editor, JSONContent } from "@tiptap/core";
import { NodeSelection, TextSelection } from "@tiptap/pm/state";
import { afterEach, describe, expect, it } from "vitest";
import { attachmentNodesFromRecords, insertAttachments, insertImageBlock } from "./insertBlocks";
import { blockLabels, mediaEditor } from "./testing/mediaEditor";

const p = (text?: string): JSONContent => ({ type: "paragraph", content: text ? [{ type: "text", text }] : [] });
const h1 = (text: string): JSONContent => ({ type: "heading", attrs: { level: 1 }, content: [{ type: "text", text }] });
const list = (...items: JSONContent[][]): JSONContent => ({
  type: "bulletList",
  content: items.map((content) => ({ type: "listItem", content })),
});
const doc = (...content: JSONContent[]): JSONContent => ({ type: "doc", content });

let editor: Editor | undefined;
afterEach(() => editor?.destroy());

/** The editor with the cursor at the first text position at or after `pos`. */
function editorAt(content: JSONContent, pos: number): Editor {
  editor = mediaEditor(content);
  editor.view.dispatch(editor.state.tr.setSelection(TextSelection.near(editor.state.doc.resolve(pos))));
  return editor;
}

function cursorBlock(editor: Editor): string {
  const { $from } = editor.state.selection;
  return `${$from.parent.type.name}:${$from.parent.textContent}@${$from.index(0)}`;
}

describe("placing new blocks", () => {
  it.each([
    { where: "an empty paragraph is replaced", content: doc(p("a"), p(), p("b")), pos: 4, blocks: ["p:a", "image:/i.png", "p", "p:b"], cursor: 2 },
    { where: "after a non-empty paragraph", content: doc(p("ab"), p("c")), pos: 2, blocks: ["p:ab", "image:/i.png", "p", "p:c"], cursor: 2 },
    { where: "after a heading", content: doc(h1("标题")), pos: 1, blocks: ["h1:标题", "image:/i.png", "p", "p"], cursor: 2 },
    { where: "in a list item, after its first paragraph", content: doc(list([p()])), pos: 3, blocks: ["bulletList[listItem[p,image:/i.png,p]]", "p"], cursor: 0 },
    { where: "in a list item's later empty paragraph, in its place", content: doc(list([p("x"), p()])), pos: 7, blocks: ["bulletList[listItem[p:x,image:/i.png,p]]", "p"], cursor: 0 },
  ])("$where", ({ content, pos, blocks, cursor }) => {
    const editor = editorAt(content, pos);
    insertImageBlock(editor, "/i.png");
    expect(blockLabels(editor.getJSON())).toEqual(blocks);
    expect(cursorBlock(editor)).toBe(`paragraph:@${cursor}`);
  });

  it("puts the blocks after a selected top-level block", () => {
    editor = mediaEditor(doc(p("a"), p("b")));
    editor.view.dispatch(editor.state.tr.setSelection(NodeSelection.create(editor.state.doc, 0)));
    insertImageBlock(editor, "/i.png");
    expect(blockLabels(editor.getJSON())).toEqual(["p:a", "image:/i.png", "p", "p:b"]);
    expect(cursorBlock(editor)).toBe("paragraph:@2");
  });

  it("stores the image's path in src and filePath with an empty alt, in one undoable step", () => {
    const editor = editorAt(doc(p()), 1);
    insertImageBlock(editor, "/data/page-assets/p/a.png");
    expect(editor.getJSON().content?.[0]).toEqual({
      type: "image",
      attrs: { src: "/data/page-assets/p/a.png", alt: "", title: null, width: null, height: null, filePath: "/data/page-assets/p/a.png" },
    });
    editor.commands.undo();
    expect(blockLabels(editor.getJSON())).toEqual(["p"]);
  });

  it("inserts attachments in their order, each with its record", () => {
    const editor = editorAt(doc(p("x")), 1);
    insertAttachments(editor, [
      { path: "/s/1.pdf", fileName: "报告.pdf", mimeType: "application/pdf", fileSize: 5 },
      { path: "/s/2.mp3", fileName: "歌.mp3", mimeType: "audio/mpeg", fileSize: 3 },
    ]);
    expect(blockLabels(editor.getJSON())).toEqual(["p:x", "file:报告.pdf", "file:歌.mp3", "p"]);
    expect(editor.getJSON().content?.[2]?.attrs).toEqual({ filePath: "/s/2.mp3", fileName: "歌.mp3", mimeType: "audio/mpeg", fileSize: 3 });
    insertAttachments(editor, []);
    expect(blockLabels(editor.getJSON())).toHaveLength(4);
  });

  it("makes no attachment nodes for a schema without them", () => {
    const editor = editorAt(doc(p()), 1);
    const schemaless = { schema: { nodes: {} } } as unknown as Editor;
    expect(attachmentNodesFromRecords(schemaless, [{ path: "/a", fileName: "a", mimeType: "", fileSize: 0 }])).toEqual([]);
    expect(attachmentNodesFromRecords(editor, [])).toEqual([]);
  });
});
