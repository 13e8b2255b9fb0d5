import type { Editor } from "@tiptap/core";

/** Room left above a heading brought to the top of the editor. */
const headingTopGap = 16;

/**
 * Moves the cursor into the index-th heading, counted at every depth in
 * document order, and scrolls the editor so the heading stands at its top
 * (the editor's own scrolling would stop once it shows at the bottom edge).
 */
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
  editor.chain().focus(null, { scrollIntoView: false }).setTextSelection(target + 1).run();
  const heading = editor.view.nodeDOM(target);
  const container = heading instanceof HTMLElement ? heading.closest(".note-editor") : null;
  if (!(heading instanceof HTMLElement) || container === null) return;
  const offset = heading.getBoundingClientRect().top - container.getBoundingClientRect().top;
  container.scrollTop += offset - headingTopGap;
}
