import { attachmentExtension } from "./fileExtensions";
import { makeFolder } from "./hostFiles";
import { appDataFolder, joinPath } from "./hostPaths";
import { attachmentFolderName, imageFolderName, storedFilePath, type StoredFileFolder } from "./storedFileFolders";

// A page's folder is made, with its parents, before every new file path in it.
async function ensurePageFolder(folder: StoredFileFolder, pageId: string): Promise<string> {
  const path = await joinPath([await appDataFolder(), folder, pageId]);
  // A page id from a restored archive could climb out of the folder.
  if ((await storedFilePath(path, [folder])) === null) {
    throw new Error(`页面文件夹不在应用数据目录中：${path}`);
  }
  await makeFolder(path);
  return path;
}

export function ensurePageImageDir(pageId: string): Promise<string> {
  return ensurePageFolder(imageFolderName, pageId);
}

export function ensurePageAttachmentDir(pageId: string): Promise<string> {
  return ensurePageFolder(attachmentFolderName, pageId);
}

/** A new file path in the page's image folder: a new UUID and the extension. */
export async function newPageImagePath(pageId: string, extension: string): Promise<string> {
  return joinPath([await ensurePageImageDir(pageId), `${crypto.randomUUID()}.${extension}`]);
}

/** A new file path in the page's attachment folder, with the extension of the display name. */
export async function newPageAttachmentPath(pageId: string, fileName: string): Promise<string> {
  return joinPath([await ensurePageAttachmentDir(pageId), `${crypto.randomUUID()}.${attachmentExtension(fileName)}`]);
}
