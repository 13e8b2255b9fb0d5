import type { Editor } from "@tiptap/core";
import { currentPageRef } from "./currentPageRef";
import { insertAttachments, insertImageBlock } from "./insertBlocks";
import { storePageAttachmentBlob } from "./pageAttachmentStore";
import { storePageImageBlob } from "./pageImageStore";

/**
 * Stores pasted or dropped files under the current page and inserts them at
 * the cursor, one after another: each insertion leaves the cursor in an empty
 * paragraph that the next one replaces, so the files keep their order. Files
 * that cannot be stored are left out.
 */
export async function insertDroppedFiles(editor: Editor, files: ArrayLike<File> | Iterable<File>): Promise<void> {
  const pageId = currentPageRef.pageId;
  const list = Array.from(files);
  if (pageId === null || pageId === "" || list.length === 0) return;
  editor.commands.focus();
  for (const file of list) {
    if (editor.isDestroyed) return;
    if (file.type.startsWith("image/")) {
      const path = await storePageImageBlob(pageId, file);
      if (path !== null) insertImageBlock(editor, path);
    } else {
      const record = await storePageAttachmentBlob(pageId, file, file.name);
      if (record !== null) insertAttachments(editor, [record]);
    }
  }
}
