import { invoke } from "../host";
import type { StoredFileFolder } from "./storedFileFolders";

// Whole-file operations of the file-system service; no file stays open
// between calls.

export async function makeFolder(path: string): Promise<void> {
  await invoke<null>("plugin:fs|mkdir", { path, options: { recursive: true } });
}

export async function readWholeFile(path: string): Promise<ArrayBuffer> {
  return invoke<ArrayBuffer>("plugin:fs|read_file", { path });
}

export async function writeWholeFile(path: string, bytes: Uint8Array): Promise<void> {
  await invoke<null>("plugin:fs|write_file", bytes, {
    headers: { path: encodeURIComponent(path), options: JSON.stringify({}) },
  });
}

/**
 * Stores the bytes as a new file of the page's folder in one call: the host
 * makes the folder, writes the file and answers its absolute path.
 */
export async function storeInPageFolder(folder: StoredFileFolder, pageId: string, name: string, bytes: Blob): Promise<string> {
  const headers = { folder, page: encodeURIComponent(pageId), name };
  return invoke<string>("plugin:stored-files|store", new Uint8Array(await bytes.arrayBuffer()), { headers });
}

export async function removeFile(path: string): Promise<void> {
  await invoke<null>("plugin:fs|remove", { path });
}

/** Copies a file; when the service refuses the copy, the bytes are read and written whole instead. */
export async function copyFileTo(fromPath: string, toPath: string): Promise<void> {
  try {
    await invoke<null>("plugin:fs|copy_file", { fromPath, toPath });
  } catch {
    await writeWholeFile(toPath, new Uint8Array(await readWholeFile(fromPath)));
  }
}
