import type { Editor } from "@tiptap/core";
import { invoke } from "../host";
import { deleteStoredFile } from "./deleteStoredFile";

const deleteLabel = "删除";
const cancelLabel = "取消";

/** Removes the node a node view shows, as one ordinary (undoable) change. */
export function deleteNodeAt(editor: Editor, getPos: () => number | undefined, nodeSize: number): void {
  const pos = getPos();
  if (typeof pos !== "number") return;
  editor
    .chain()
    .focus()
    .deleteRange({ from: pos, to: pos + nodeSize })
    .run();
}

export interface BlockDeletion {
  message: string;
  title: string;
  path: string;
  editor: Editor;
  getPos: () => number | undefined;
  nodeSize: number;
}

/**
 * After the user confirms, removes the stored file and then the block. The
 * block goes even when the file cannot be removed or lies outside the
 * stored-file folders.
 */
export async function deleteBlockWithFile(deletion: BlockDeletion): Promise<void> {
  const answer = await invoke<string>("plugin:dialog|message", {
    message: deletion.message,
    title: deletion.title,
    kind: "warning",
    buttons: { OkCancelCustom: [deleteLabel, cancelLabel] },
  });
  if (answer !== deleteLabel) return;
  await deleteStoredFile(deletion.path);
  deleteNodeAt(deletion.editor, deletion.getPos, deletion.nodeSize);
}
