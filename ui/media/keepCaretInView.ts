import type { Editor } from "@tiptap/core";

const caretScrollMargin = 24;

/** Scrolls the editor's container just enough that the caret sits 24 px inside it. */
export function keepCaretInView(editor: Editor): void {
  const container = editor.view.dom.closest<HTMLElement>(".note-editor");
  if (container === null) return;
  let caret: { top: number; bottom: number };
  try {
    caret = editor.view.coordsAtPos(editor.state.selection.from);
  } catch {
    return;
  }
  const box = container.getBoundingClientRect();
  const below = caret.bottom - (box.bottom - caretScrollMargin);
  const above = box.top + caretScrollMargin - caret.top;
  if (below > 0) container.scrollTop += below;
  else if (above > 0) container.scrollTop -= above;
}
