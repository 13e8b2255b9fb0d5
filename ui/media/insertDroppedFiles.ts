import type { Editor } from "@tiptap/core";
import { currentPageRef } from "./currentPageRef";
import { insertAttachments, insertImageBlock } from "./insertBlocks";
import { storePageAttachmentBlob } from "./pageAttachmentStore";
import { storePageImageBlob } from "./pageImageStore";

/**
 * Stores pasted or dropped files under the current page and inserts them at
 * the cursor. All are stored at once; they are inserted one after another as
 * their turn comes: each insertion leaves the cursor in an empty paragraph
 * that the next one replaces, so the files keep their order. Files that
 * cannot be stored are left out.
 */
export async function insertDroppedFiles(editor: Editor, files: ArrayLike<File> | Iterable<File>): Promise<void> {
  const pageId = currentPageRef.pageId;
  const list = Array.from(files);
  if (pageId === null || pageId === "" || list.length === 0) return;
  editor.commands.focus();
  const stored = list.map((file) =>
    file.type.startsWith("image/")
      ? storePageImageBlob(pageId, file).then((path) => ({ image: path }))
      : storePageAttachmentBlob(pageId, file, file.name).then((record) => ({ attachment: record })),
  );
  for (const next of stored) {
    const result = await next;
    if (editor.isDestroyed) return;
    if ("image" in result) {
      if (result.image !== null) insertImageBlock(editor, result.image);
    } else if (result.attachment !== null) {
      insertAttachments(editor, [result.attachment]);
    }
  }
}
