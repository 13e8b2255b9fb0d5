import { emptyDocJson } from "./constants";
import type { Page, PageRow } from "./page";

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
