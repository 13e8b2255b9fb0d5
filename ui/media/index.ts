export { AttachmentNodeView } from "./AttachmentNodeView";
export { attachmentBadge, attachmentMediaKind, mediaUrlForPath, type AttachmentMediaKind } from "./attachmentKinds";
export { currentPageRef } from "./currentPageRef";
export { deleteNodeAt } from "./deleteBlock";
export { deleteStoredFile } from "./deleteStoredFile";
export { FileAttachment } from "./FileAttachment";
export { fileExtensionOf } from "./fileExtensions";
export { formatFileSize } from "./formatFileSize";
export { ImageNodeView } from "./ImageNodeView";
export { imageFileName, imageMimeFromPath, imageUrlsFor, storedImagePath } from "./imageUrls";
export { attachmentNodesFromRecords, insertAttachmentNodes, insertAttachments, insertImageBlock } from "./insertBlocks";
export { insertDroppedFiles } from "./insertDroppedFiles";
export { insertAttachmentsFromDialog, insertImageFromDialog } from "./insertFromDialog";
export { keepCaretInView } from "./keepCaretInView";
export { mimeTypeForFileName } from "./mimeTypeForFileName";
export { NoteImage } from "./NoteImage";
export {
  duplicateAttachmentNodesInContent,
  pickAndStorePageAttachments,
  storePageAttachmentBlob,
} from "./pageAttachmentStore";
export { duplicatePageContentImages, pickAndStorePageImage, storePageImageBlob } from "./pageImageStore";
export { downloadStoredFile, openWithSystemApp, safeFileName } from "./storedFileActions";
export type { StoredAttachment } from "./storedAttachment";
