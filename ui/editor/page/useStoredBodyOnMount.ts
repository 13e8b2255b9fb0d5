// The page editor is created empty and shows the stored body once its view
// is in the page. Given at creation, a body is drawn twice: when the editor
// content mounts it creates the node views again, and ProseMirror then draws
// the whole document anew, which on a long page costs as much as the first
// drawing and a layout of the whole page before anything is painted.
import { createDocument, type Editor } from "@tiptap/core";
import { EditorState } from "@tiptap/pm/state";
import { useLayoutEffect, useState } from "react";
import type { StoredBody } from "./parseEditorContent";

const shown = new WeakSet<Editor>();

/**
 * Puts the stored body into the editor, as a new state (nothing to undo, no
 * update event, the cursor at the start). Answers false when the schema
 * cannot build all of it: the editor then shows the part it could build.
 */
export function showStoredBody(editor: Editor, body: StoredBody["document"]): boolean {
  let readable = true;
  let doc;
  try {
    doc = createDocument(body, editor.schema, undefined, { errorOnInvalidContent: true });
  } catch {
    readable = false;
    doc = createDocument(body, editor.schema, undefined, { errorOnInvalidContent: false });
  }
  editor.view.updateState(EditorState.create({ doc, plugins: editor.state.plugins }));
  return readable;
}

/**
 * Shows the body the page opened with in its editor, once, before the first
 * paint; answers whether the schema refused part of it.
 */
export function useStoredBodyOnMount(editor: Editor | null, body: StoredBody): boolean {
  const [rejected, setRejected] = useState(false);
  useLayoutEffect(() => {
    if (editor === null || editor.isDestroyed || !body.isJson || shown.has(editor)) return;
    shown.add(editor);
    if (!showStoredBody(editor, body.document)) setRejected(true);
  }, [editor, body]);
  return rejected;
}
