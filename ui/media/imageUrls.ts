import { assetUrl, mediaFileUrl } from "../host";
import { fileExtensionOf, lastPathComponent } from "./fileExtensions";
import { isWebAddress } from "./webAddress";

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
 * The URLs the view shows the image from, in the order to try them. A stored
 * file comes first from the shell's loopback server, which the web view loads
 * off the window's thread and in large pieces, then from its asset URL, which
 * also serves files outside the stored-file folders; both load from the disk
 * itself, so the bytes are never read into the page. A web address is the
 * only one of its list.
 */
export function imageUrlsFor(path: string): string[] {
  const key = path.trim();
  if (key === "") return [];
  if (isWebAddress(key)) return [key];
  const [served, asset] = [mediaFileUrl(key), assetUrl(key)];
  return served === asset ? [asset] : [served, asset];
}
