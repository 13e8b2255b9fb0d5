// One rule for every extension: a "." and a run of ASCII letters or digits at
// the very end of the text, lower-cased.
const extensionPattern = /\.([A-Za-z0-9]+)$/;

function extensionOf(text: string): string | null {
  return extensionPattern.exec(text)?.[1]?.toLowerCase() ?? null;
}

/** The lower-cased extension at the end of a name; empty when there is none. */
export function fileExtensionOf(name: string): string {
  return extensionOf(name) ?? "";
}

export function imageExtensionFromPath(path: string): string {
  return extensionOf(path) ?? "jpg";
}

const imageExtensionsByMimeType = new Map([
  ["image/png", "png"],
  ["image/jpeg", "jpg"],
  ["image/jpg", "jpg"],
  ["image/webp", "webp"],
  ["image/gif", "gif"],
]);

/** For pasted and dropped images; an empty type counts as PNG. */
export function imageExtensionForMimeType(mimeType: string): string {
  return imageExtensionsByMimeType.get(mimeType || "image/png") ?? "png";
}

export function attachmentExtension(fileName: string): string {
  return extensionOf(fileName) ?? "bin";
}

/** The text after the last separator, either separator counting. */
export function lastPathComponent(path: string): string {
  return path.slice(Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1);
}

/** The last component of a path; "附件" when there is none. */
export function fileNameFromPath(path: string): string {
  return lastPathComponent(path) || "附件";
}
