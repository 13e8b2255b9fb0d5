import type { Editor } from "@tiptap/core";
import type { EditorView } from "@tiptap/pm/view";
import { TextSelection } from "@tiptap/pm/state";
import { insertDroppedFiles } from "../../media";

function filesOf(data: DataTransfer | null): File[] {
  return data === null ? [] : Array.from(data.files);
}

/** Pasted files become image and attachment blocks; a paste without files takes its usual course. */
export function handlePastedFiles(editor: Editor | null, event: ClipboardEvent): boolean {
  const files = filesOf(event.clipboardData);
  if (files.length === 0) return false;
  event.preventDefault();
  if (editor !== null) void insertDroppedFiles(editor, files);
  return true;
}

/** Dropped files land where they were dropped. */
export function handleDroppedFiles(editor: Editor | null, view: EditorView, event: DragEvent): boolean {
  const files = filesOf(event.dataTransfer);
  if (files.length === 0) return false;
  event.preventDefault();
  const at = view.posAtCoords({ left: event.clientX, top: event.clientY });
  if (at !== null) {
    view.dispatch(view.state.tr.setSelection(TextSelection.near(view.state.doc.resolve(at.pos))));
  }
  if (editor !== null) void insertDroppedFiles(editor, files);
  return true;
}
