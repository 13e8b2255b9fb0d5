import { appDataFolder, joinPath, normalizePath } from "./hostPaths";

/**
 * The two folders of the application data folder that hold stored files, one
 * subfolder per page: images in "page-assets", attachments in
 * "page-attachments".
 *
 * Paths reach this code from documents, and documents come back from restores
 * and imports, so a path or a page id may name anything. A path counts as
 * stored only when its normal form lies strictly below one of the folders:
 * it must begin with the folder's path and a separator, so neither
 * ".../page-assets-evil/x" nor ".../page-assets/../x" passes. The separator
 * is the one the host's join writes, so the test holds on any platform.
 */
export const imageFolderName = "page-assets";
export const attachmentFolderName = "page-attachments";
export type StoredFileFolder = typeof imageFolderName | typeof attachmentFolderName;

async function folderPrefix(folder: StoredFileFolder): Promise<string> {
  const child = await normalizePath(await joinPath([await appDataFolder(), folder, "_"]));
  return child.slice(0, -1);
}

/** The normal form of the path when it lies below one of the given folders, else null. */
export async function storedFilePath(
  path: string,
  folders: readonly StoredFileFolder[] = [imageFolderName, attachmentFolderName],
): Promise<string | null> {
  const normal = await normalizePath(path);
  for (const folder of folders) {
    const prefix = await folderPrefix(folder);
    if (normal.startsWith(prefix) && normal.length > prefix.length) return normal;
  }
  return null;
}
