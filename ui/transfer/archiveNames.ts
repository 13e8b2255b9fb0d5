import { attachmentExtension } from "../media/fileExtensions";

export const backupFormatId = "papyra-backup";
export const backupFormatVersion = 1;
export const backupManifestName = "manifest.json";
export const archiveAssetPrefix = "assets/";

/** The extension an archive entry gets for a source path: its last dot-separated letter-and-digit run, or "bin". */
export const archiveExtension = attachmentExtension;

export function archiveAssetName(counter: number, sourcePath: string): string {
  return `${archiveAssetPrefix}${String(counter).padStart(5, "0")}.${archiveExtension(sourcePath)}`;
}

/**
 * Whether a node's path names a file of this machine that a backup carries:
 * an absolute path (either platform's form) or one inside the page folders.
 * Relative paths a Markdown import kept, web addresses and empty text stay.
 */
export function isLocalStoredPath(path: string): boolean {
  if (path.trim() === "") return false;
  return /^[A-Za-z]:\\/.test(path) || path.startsWith("\\\\") || path.startsWith("/") || path.includes("page-assets");
}
