import { duplicateFileNodes } from "./duplicateFileNodes";
import { openFileDialog } from "./fileDialog";
import { attachmentExtension, fileNameFromPath } from "./fileExtensions";
import { copyFileTo, readWholeFile, storeInPageFolder } from "./hostFiles";
import { mimeTypeForFileName } from "./mimeTypeForFileName";
import { newPageAttachmentPath } from "./pageFolders";
import type { StoredAttachment } from "./storedAttachment";
import { attachmentFolderName } from "./storedFileFolders";

async function storeAttachmentFromPath(pageId: string, sourcePath: string): Promise<StoredAttachment> {
  const fileName = fileNameFromPath(sourcePath);
  const path = await newPageAttachmentPath(pageId, fileName);
  await copyFileTo(sourcePath, path);
  let fileSize = 0;
  try {
    fileSize = (await readWholeFile(path)).byteLength;
  } catch {
    // The copy is stored; only its size label is lost.
  }
  return { path, fileName, mimeType: mimeTypeForFileName(fileName), fileSize };
}

/** Lets the user pick files and stores a copy of each, in the chosen order; files that fail are skipped. */
export async function pickAndStorePageAttachments(pageId: string): Promise<StoredAttachment[]> {
  const chosen = await openFileDialog({ multiple: true });
  const paths = chosen === null ? [] : Array.isArray(chosen) ? chosen : [chosen];
  const stored: StoredAttachment[] = [];
  for (const path of paths) {
    try {
      stored.push(await storeAttachmentFromPath(pageId, path));
    } catch (error) {
      console.error("import attachment failed", path, error);
    }
  }
  return stored;
}

/** Stores a pasted or dropped file under its display name; null on failure. */
export async function storePageAttachmentBlob(
  pageId: string,
  blob: Blob,
  name: string,
): Promise<StoredAttachment | null> {
  try {
    const fileName = name.trim() || `附件-${Date.now()}.bin`;
    const storedName = `${crypto.randomUUID()}.${attachmentExtension(fileName)}`;
    const { path, size } = await storeInPageFolder(attachmentFolderName, pageId, storedName, blob);
    return { path, fileName, mimeType: blob.type || mimeTypeForFileName(fileName), fileSize: size };
  } catch (error) {
    console.error("storePageAttachmentBlob failed", error);
    return null;
  }
}

/** The content with every stored attachment copied into the new page's folder; only `filePath` changes. */
export function duplicateAttachmentNodesInContent(newPageId: string, content: string): Promise<string> {
  return duplicateFileNodes(content, "fileAttachment", {
    destination: (filePath, attrs) => {
      const name = attrs["fileName"];
      const fileName = name === null || name === undefined ? fileNameFromPath(filePath) : String(name);
      return newPageAttachmentPath(newPageId, fileName);
    },
    attrsWithCopy: (attrs, destination) => ({ ...attrs, filePath: destination }),
  });
}
