import type { Editor } from "@tiptap/core";

const insertMenuHeight = 320;
const insertMenuMargin = 12;
/** The menu's left edge stays this far from the window's right edge. */
const insertMenuWidthAllowance = 280;
const caretGap = 4;

export interface MenuPosition {
  top: number;
  left: number;
}

/** The window coordinates of a document position, or null when the view cannot tell. */
export function coordsAt(editor: Editor, position: number): { top: number; bottom: number; left: number } | null {
  try {
    return editor.view.coordsAtPos(position);
  } catch {
    return null;
  }
}

/**
 * Where the insert-block menu goes for a document position: under the caret
 * line when it fits there or there is more room below, else above it; always
 * inside the window.
 */
export function insertMenuPosition(editor: Editor, position: number): MenuPosition | null {
  const caret = coordsAt(editor, position);
  if (caret === null) return null;
  const width = window.innerWidth;
  const height = window.innerHeight;
  const left = Math.max(insertMenuMargin, Math.min(caret.left, width - insertMenuWidthAllowance));
  const below = height - caret.bottom - insertMenuMargin;
  const above = caret.top - insertMenuMargin;
  const top =
    below >= insertMenuHeight || below >= above
      ? Math.min(caret.bottom + caretGap, height - insertMenuHeight - insertMenuMargin)
      : Math.max(insertMenuMargin, caret.top - insertMenuHeight - caretGap);
  return { top, left };
}
