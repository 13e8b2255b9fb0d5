/** A file stored by the attachment store. */
export interface StoredAttachment {
  /** Absolute path of the stored copy. */
  path: string;
  /** Display name. */
  fileName: string;
  mimeType: string;
  /** Bytes. */
  fileSize: number;
}
