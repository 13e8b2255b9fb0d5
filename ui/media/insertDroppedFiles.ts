import type { Editor } from "@tiptap/core";
import { currentPageRef } from "./currentPageRef";
import { insertAttachments, insertImageBlock } from "./insertBlocks";
import { storeAttachmentFromPath, storePageAttachmentBlob } from "./pageAttachmentStore";
import { copyIntoPageImages, isImagePath, storePageImageBlob } from "./pageImageStore";
import type { StoredAttachment } from "./storedAttachment";

type Stored = { image: string } | { attachment: StoredAttachment } | null;

/**
 * Stores each item under the current page and inserts it at the cursor, one
 * after another: each insertion leaves the cursor in an empty paragraph that
 * the next one replaces, so the items keep their order. Items that cannot be
 * stored are left out.
 */
async function insertInOrder<T>(
  editor: Editor,
  items: readonly T[],
  store: (pageId: string, item: T) => Promise<Stored>,
): Promise<void> {
  const pageId = currentPageRef.pageId;
  if (pageId === null || pageId === "" || items.length === 0) return;
  editor.commands.focus();
  for (const item of items) {
    if (editor.isDestroyed) return;
    const stored = await store(pageId, item);
    if (stored === null) continue;
    if ("image" in stored) insertImageBlock(editor, stored.image);
    else insertAttachments(editor, [stored.attachment]);
  }
}

/** Pasted or dropped files: images by their MIME type, everything else as attachments. */
export function insertDroppedFiles(editor: Editor, files: ArrayLike<File> | Iterable<File>): Promise<void> {
  return insertInOrder(editor, Array.from(files), async (pageId, file) => {
    if (file.type.startsWith("image/")) {
      const path = await storePageImageBlob(pageId, file);
      return path === null ? null : { image: path };
    }
    const record = await storePageAttachmentBlob(pageId, file, file.name);
    return record === null ? null : { attachment: record };
  });
}

/** Files named by their paths (see `localFilePaths`), copied in as the pickers copy theirs. */
export function insertDroppedPaths(editor: Editor, paths: readonly string[]): Promise<void> {
  return insertInOrder(editor, paths, async (pageId, path) => {
    try {
      if (isImagePath(path)) return { image: await copyIntoPageImages(pageId, path) };
      return { attachment: await storeAttachmentFromPath(pageId, path) };
    } catch (error) {
      console.error("insertDroppedPaths failed", path, error);
      return null;
    }
  });
}
