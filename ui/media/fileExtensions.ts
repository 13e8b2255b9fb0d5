// One rule for every extension: a "." and a run of ASCII letters or digits at
// the very end of the text, lower-cased.
const extensionPattern = /\.([A-Za-z0-9]+)$/;

function extensionOf(text: string): string | null {
  return extensionPattern.exec(text)?.[1]?.toLowerCase() ?? null;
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

/** The last component of a path, either separator counting; "附件" when there is none. */
export function fileNameFromPath(path: string): string {
  return path.slice(Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1) || "附件";
}
