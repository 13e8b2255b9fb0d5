// A row of `pages` as the interface holds it, and the cover object stored in
// its `cover` text.
import { isJsonObject } from "../common/documentNodes";
import type { Page, PageRow } from "./page";

/** A document holding one empty paragraph; the same text as the column default of `content`. */
export const emptyDocJson = '{"type":"doc","content":[{"type":"paragraph"}]}';

function textOrNull(value: unknown): string | null {
  return value === null || value === undefined ? null : String(value);
}

/** A row of `pages` as the interface holds it; missing values read as the column defaults. */
export function normalizePage(row: PageRow): Page {
  return {
    id: String(row["id"]),
    title: textOrNull(row["title"]) ?? "",
    content: textOrNull(row["content"]) ?? emptyDocJson,
    parent_id: textOrNull(row["parent_id"]),
    sort_order: Number(row["sort_order"] ?? 0),
    is_pinned: Number(row["is_pinned"] ?? 0) !== 0,
    icon: textOrNull(row["icon"]),
    cover: textOrNull(row["cover"]),
    created_at: Number(row["created_at"]),
    updated_at: Number(row["updated_at"]),
  };
}

export type PageCover =
  | { type: "gradient"; id: string; [key: string]: unknown }
  | { type: "color"; value: string; [key: string]: unknown }
  | { type: "image"; path: string; [key: string]: unknown };

// The field each form needs, present and not empty.
const requiredField = new Map([
  ["gradient", "id"],
  ["color", "value"],
  ["image", "path"],
]);

/** The cover object of a page's `cover` text, extra keys kept, or null when it is none of the three forms. */
export function parsePageCover(text: string | null | undefined): PageCover | null {
  if (text === null || text === undefined || text.trim() === "") return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isJsonObject(parsed) || typeof parsed["type"] !== "string") return null;
  const field = requiredField.get(parsed["type"]);
  if (field === undefined) return null;
  const value = parsed[field];
  if (value === undefined || value === null || value === "") return null;
  return parsed as PageCover;
}
