import type { Editor } from "@tiptap/core";
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { currentPageRef } from "./currentPageRef";
import { attachmentNodesFromRecords, imageNodeFor, insertAttachmentNodes } from "./insertBlocks";
import { storePageAttachmentBlob } from "./pageAttachmentStore";
import { storePageImageBlob } from "./pageImageStore";

/**
 * Stores pasted or dropped files under the current page and inserts them at
 * the cursor, in their order. All are stored at once; whenever the files at
 * the front of the list are stored, they go in together as one change, which
 * leaves the cursor in an empty paragraph that the next change replaces, so
 * the files keep their order. Files that cannot be stored are left out.
 */
export async function insertDroppedFiles(editor: Editor, files: ArrayLike<File> | Iterable<File>): Promise<void> {
  const pageId = currentPageRef.pageId;
  const list = Array.from(files);
  if (pageId === null || pageId === "" || list.length === 0) return;
  editor.commands.focus();
  const nodes: (ProseMirrorNode | null | undefined)[] = list.map(() => undefined);
  let inserted = 0;
  const insertReadyFront = () => {
    let end = inserted;
    while (end < nodes.length && nodes[end] !== undefined) end += 1;
    const ready = nodes.slice(inserted, end).filter((node): node is ProseMirrorNode => node !== null && node !== undefined);
    inserted = end;
    if (ready.length > 0 && !editor.isDestroyed) insertAttachmentNodes(editor, ready);
  };
  await Promise.all(
    list.map(async (file, index) => {
      nodes[index] = file.type.startsWith("image/")
        ? await storePageImageBlob(pageId, file).then((path) => (path === null ? null : imageNodeFor(editor, path)))
        : await storePageAttachmentBlob(pageId, file, file.name).then((record) =>
            record === null ? null : (attachmentNodesFromRecords(editor, [record])[0] ?? null),
          );
      insertReadyFront();
    }),
  );
}
