import type { Editor, Range } from "@tiptap/core";
import { currentPageRef } from "./currentPageRef";
import { insertAttachments, insertImageBlock } from "./insertBlocks";
import { pickAndStorePageAttachments } from "./pageAttachmentStore";
import { pickAndStorePageImage } from "./pageImageStore";

// The typed "/" query goes before the picker opens, so cancelling leaves it removed.
function removeTypedQuery(editor: Editor, range: Range | undefined): void {
  if (range !== undefined) editor.chain().focus().deleteRange(range).run();
}

/** The insert menu's "图片": one picked image, stored under the page. */
export async function insertImageFromDialog(editor: Editor, range?: Range): Promise<boolean> {
  const pageId = currentPageRef.pageId;
  if (pageId === null || pageId === "") return false;
  removeTypedQuery(editor, range);
  const path = await pickAndStorePageImage(pageId);
  if (path === null || editor.isDestroyed) return false;
  editor.commands.focus();
  insertImageBlock(editor, path);
  return true;
}

/** The insert menu's "附件": any number of picked files, stored under the page in the chosen order. */
export async function insertAttachmentsFromDialog(editor: Editor, range?: Range): Promise<boolean> {
  const pageId = currentPageRef.pageId;
  if (pageId === null || pageId === "") return false;
  removeTypedQuery(editor, range);
  const records = await pickAndStorePageAttachments(pageId);
  if (records.length === 0 || editor.isDestroyed) return false;
  editor.commands.focus();
  insertAttachments(editor, records);
  return true;
}
