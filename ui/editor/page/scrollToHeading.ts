import type { Editor } from "@tiptap/core";

/** Moves the cursor into the index-th heading, counted at every depth in document order, and shows it. */
export function scrollToHeading(editor: Editor, index: number): void {
  let seen = 0;
  let target: number | null = null;
  editor.state.doc.descendants((node, pos) => {
    if (target !== null) return false;
    if (node.type.name === "heading") {
      if (seen === index) target = pos;
      seen += 1;
    }
    return true;
  });
  if (target === null) return;
  editor.chain().focus().setTextSelection(target + 1).scrollIntoView().run();
}
