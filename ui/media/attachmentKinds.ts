import { mediaFileUrl } from "../host";
import { fileExtensionOf } from "./fileExtensions";
import { isWebAddress } from "./webAddress";

export type AttachmentMediaKind = "audio" | "video";

const audioExtensions = new Set(["mp3", "wav", "ogg", "oga", "m4a", "aac", "flac", "opus", "wma"]);
const videoExtensions = new Set(["mp4", "webm", "ogv", "mov", "m4v", "mkv", "avi"]);

/**
 * Whether an attachment plays inline: its MIME type decides first, then the
 * extension of its display name (stored paths keep only the extension, and a
 * pasted file may come without a type).
 */
export function attachmentMediaKind(fileName: string, mimeType: string): AttachmentMediaKind | null {
  const type = mimeType.trim().toLowerCase();
  if (type.startsWith("audio/")) return "audio";
  if (type.startsWith("video/")) return "video";
  const extension = fileExtensionOf(fileName);
  if (audioExtensions.has(extension)) return "audio";
  if (videoExtensions.has(extension)) return "video";
  return null;
}

/** Audio and video play from the disk in ranges, as the player asks for them; they are never read whole. */
export function mediaUrlForPath(path: string): string {
  const trimmed = path.trim();
  if (trimmed === "" || isWebAddress(trimmed)) return trimmed;
  return mediaFileUrl(trimmed);
}

const badgesByExtension = new Map([
  ["pdf", "PDF"],
  ["doc", "DOC"],
  ["docx", "DOC"],
  ["xls", "XLS"],
  ["xlsx", "XLS"],
  ["zip", "ZIP"],
  ["rar", "ZIP"],
  ["7z", "ZIP"],
  ["md", "MD"],
  ["txt", "TXT"],
]);

export function attachmentBadge(fileName: string, kind: AttachmentMediaKind | null): string {
  if (kind === "audio") return "♪";
  if (kind === "video") return "▶";
  return badgesByExtension.get(fileExtensionOf(fileName)) ?? "📎";
}
