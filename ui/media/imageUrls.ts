import { assetUrl } from "../host";
import { fileExtensionOf, lastPathComponent } from "./fileExtensions";
import { readWholeFile } from "./hostFiles";
import { isWebAddress } from "./webAddress";

/** One object URL per stored image path, for the whole interface; views release theirs. */
const blobUrlCache = new Map<string, string>();

function textAttr(value: unknown): string {
  return value === null || value === undefined ? "" : String(value);
}

/**
 * The stored file an image node shows: its `filePath`, else a local `src`.
 * A web `src` or an asset URL in `src` is not a stored file, so such an image
 * counts as having none.
 */
export function storedImagePath(attrs: Record<string, unknown>): string {
  const filePath = textAttr(attrs["filePath"]).trim();
  if (filePath !== "") return filePath;
  const src = textAttr(attrs["src"]).trim();
  if (src === "" || isWebAddress(src) || src.startsWith("asset:")) return "";
  return src;
}

/** The name offered when saving a copy of an image. */
export function imageFileName(path: string): string {
  const name = lastPathComponent(path).trim();
  return name === "" ? "image.png" : name;
}

const imageMimeTypes = new Map([
  ["jpg", "image/jpeg"],
  ["jpeg", "image/jpeg"],
  ["png", "image/png"],
  ["gif", "image/gif"],
  ["webp", "image/webp"],
]);

export function imageMimeFromPath(path: string): string {
  return imageMimeTypes.get(fileExtensionOf(path)) ?? "image/png";
}

/**
 * A URL the view can show the image from: the file read through the
 * file-system service into an object URL, or, when it cannot be read that
 * way, its asset URL. A web address is returned as it is.
 */
export async function resolveImageUrl(path: string): Promise<string> {
  const key = path.trim();
  if (key === "") return "";
  if (isWebAddress(key)) return key;
  let bytes: ArrayBuffer;
  try {
    bytes = await readWholeFile(key);
  } catch {
    return assetUrl(key);
  }
  releaseImageUrl(key);
  const url = URL.createObjectURL(new Blob([bytes], { type: imageMimeFromPath(key) }));
  blobUrlCache.set(key, url);
  return url;
}

/** Gives back the memory of the image's object URL, when there is one. */
export function releaseImageUrl(path: string): void {
  const key = path.trim();
  const url = blobUrlCache.get(key);
  if (url === undefined) return;
  URL.revokeObjectURL(url);
  blobUrlCache.delete(key);
}
