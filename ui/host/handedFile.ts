import type { HandedFile } from "./bridge";

/**
 * The host's id for a file dropped or pasted from another program, when the
 * shell handed it over by its place on the disk: the File then holds no
 * bytes, and storing it means having the host copy it. Null for a file whose
 * bytes the page has.
 */
export function handedFileOf(file: Blob): HandedFile | null {
  if (!(file instanceof File)) return null;
  return window.__PAPYRA__?.handedFile?.(file) ?? null;
}
