import type { Editor } from "@tiptap/core";
import type { EditorView } from "@tiptap/pm/view";
import { TextSelection } from "@tiptap/pm/state";
import { insertDroppedFiles, insertDroppedPaths, localFilePaths } from "../../media";

function filesOf(data: DataTransfer | null): File[] {
  return data === null ? [] : Array.from(data.files);
}

interface Incoming {
  files: File[];
  paths: string[];
}

/**
 * What a paste or a drop brings in: its files, or else the local files its
 * address list names (WebKitGTK delivers files copied or dragged from the
 * file manager only that way). A drag inside the editor moves content.
 */
function incomingFiles(data: DataTransfer | null, internalDrag: boolean): Incoming {
  const files = filesOf(data);
  return { files, paths: files.length > 0 || internalDrag ? [] : localFilePaths(data) };
}

function insertIncoming(editor: Editor | null, incoming: Incoming): void {
  if (editor === null) return;
  if (incoming.files.length > 0) void insertDroppedFiles(editor, incoming.files);
  else void insertDroppedPaths(editor, incoming.paths);
}

const bringsFiles = (incoming: Incoming) => incoming.files.length > 0 || incoming.paths.length > 0;

/** Pasted files become image and attachment blocks; a paste without files takes its usual course. */
export function handlePastedFiles(editor: Editor | null, event: ClipboardEvent): boolean {
  const incoming = incomingFiles(event.clipboardData, false);
  if (!bringsFiles(incoming)) return false;
  event.preventDefault();
  insertIncoming(editor, incoming);
  return true;
}

/** Dropped files land where they were dropped. */
export function handleDroppedFiles(editor: Editor | null, view: EditorView, event: DragEvent): boolean {
  const incoming = incomingFiles(event.dataTransfer, view.dragging !== null);
  if (!bringsFiles(incoming)) return false;
  event.preventDefault();
  const at = view.posAtCoords({ left: event.clientX, top: event.clientY });
  if (at !== null) {
    view.dispatch(view.state.tr.setSelection(TextSelection.near(view.state.doc.resolve(at.pos))));
  }
  insertIncoming(editor, incoming);
  return true;
}
