export { currentPageRef } from "./currentPageRef";
export { deleteStoredFile } from "./deleteStoredFile";
export { formatFileSize } from "./formatFileSize";
export { mimeTypeForFileName } from "./mimeTypeForFileName";
export {
  duplicateAttachmentNodesInContent,
  pickAndStorePageAttachments,
  storePageAttachmentBlob,
} from "./pageAttachmentStore";
export { duplicatePageContentImages, pickAndStorePageImage, storePageImageBlob } from "./pageImageStore";
export type { StoredAttachment } from "./storedAttachment";
