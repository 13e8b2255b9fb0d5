import { handedFileOf, invoke } from "../host";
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

export interface StoredCopy {
  path: string;
  size: number;
}

/**
 * Stores a pasted or dropped file as a new file of the page's folder in one
 * call: the host makes the folder, writes the file and answers its absolute
 * path. A file another program handed over by its place on the disk is
 * copied there by the host; any other is sent with its bytes.
 */
export async function storeInPageFolder(folder: StoredFileFolder, pageId: string, name: string, file: Blob): Promise<StoredCopy> {
  const handed = handedFileOf(file);
  if (handed !== null) {
    const path = await invoke<string>("plugin:stored-files|store_handed", { handed: handed.id, folder, page: pageId, name });
    return { path, size: handed.size };
  }
  const headers = { folder, page: encodeURIComponent(pageId), name };
  const path = await invoke<string>("plugin:stored-files|store", new Uint8Array(await file.arrayBuffer()), { headers });
  return { path, size: file.size };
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
