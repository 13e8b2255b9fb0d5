import { removeFile } from "./hostFiles";
import { storedFilePath } from "./storedFileFolders";

/**
 * Removes a stored file when the path lies inside the stored-file folders; a
 * file anywhere else is never touched. Failures are only logged, so the
 * block that named the file can still be deleted.
 */
export async function deleteStoredFile(path: string): Promise<void> {
  if (path === "") return;
  try {
    // The checked normal form is removed, so a ".." behind a link cannot lead elsewhere.
    const stored = await storedFilePath(path);
    if (stored !== null) await removeFile(stored);
  } catch (error) {
    console.warn("deleteStoredFile failed", path, error);
  }
}
