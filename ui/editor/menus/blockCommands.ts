import type { Editor, Range } from "@tiptap/core";

/**
 * Removes the typed "/" and its query in a step of its own, then applies the
 * block command to what is left, so undo takes back the block change first.
 */
export function runAfterDeletingRange(editor: Editor, range: Range, action: () => void): void {
  editor.chain().focus().deleteRange(range).run();
  action();
}

/** A closed toggle block with a title and one paragraph, at the selection. */
export function insertToggleBlock(editor: Editor): void {
  editor
    .chain()
    .focus()
    .insertContent({
      type: "details",
      content: [
        { type: "detailsSummary", content: [{ type: "text", text: "折叠标题" }] },
        { type: "detailsContent", content: [{ type: "paragraph", content: [{ type: "text", text: "点击展开后编辑内容…" }] }] },
      ],
    })
    .run();
}
