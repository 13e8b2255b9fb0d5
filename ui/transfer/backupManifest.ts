import { isJsonObject, type JsonObject } from "../common/documentNodes";
import type { Page } from "../store";
import { backupFormatId } from "./archiveNames";

// A restore trusts nothing of the manifest: ids become folder and file names,
// and every field goes into the table, so the whole list is checked before
// anything is written. `version` and `exportedAt` are not read.

const uuidPattern = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

const isText = (value: unknown): value is string => typeof value === "string";
const isTextOrNull = (value: unknown): value is string | null => value === null || typeof value === "string";
const isWhole = (value: unknown): value is number => Number.isInteger(value);

function pageOf(entry: JsonObject): Page | null {
  const { id, title, content, parent_id, sort_order, is_pinned, icon, cover, created_at, updated_at } = entry;
  if (!isText(id) || !uuidPattern.test(id) || !isText(title) || !isText(content)) return null;
  if (!isWhole(sort_order) || !isWhole(created_at) || !isWhole(updated_at)) return null;
  if (typeof is_pinned !== "boolean" && typeof is_pinned !== "number") return null;
  if (!isTextOrNull(parent_id) || !isTextOrNull(icon) || !isTextOrNull(cover)) return null;
  return { id, title, content, parent_id, sort_order, is_pinned: Boolean(is_pinned), icon, cover, created_at, updated_at };
}

/** The manifest's pages, or null when the manifest is not a supported backup. */
export function manifestPages(manifest: unknown): Page[] | null {
  if (!isJsonObject(manifest) || manifest["format"] !== backupFormatId) return null;
  const entries = manifest["pages"];
  if (!Array.isArray(entries)) return null;
  const pages: Page[] = [];
  const ids = new Set<string>();
  for (const entry of entries) {
    const page = isJsonObject(entry) ? pageOf(entry) : null;
    if (page === null || ids.has(page.id)) return null;
    ids.add(page.id);
    pages.push(page);
  }
  return pages;
}
