import { emptyDocJson, untitledTitle } from "./constants";
import type { Page } from "./page";
import { nextSiblingOrder } from "./siblingOrder";
import { execute } from "./sql";

const insertQuery =
  "INSERT INTO pages (id, title, content, parent_id, sort_order, is_pinned, created_at, updated_at)\n" +
  "     VALUES ($1, $2, $3, $4, $5, 0, $6, $7)";

/** A new empty page after its siblings, at the top level when `parentId` is null. */
export async function createPage(parentId: string | null = null): Promise<Page> {
  const now = Date.now();
  const id = crypto.randomUUID();
  const sortOrder =
    parentId === null
      ? await nextSiblingOrder("SELECT sort_order FROM pages WHERE parent_id IS NULL")
      : await nextSiblingOrder("SELECT sort_order FROM pages WHERE parent_id = $1", [parentId]);
  await execute(insertQuery, [id, untitledTitle, emptyDocJson, parentId, sortOrder, now, now]);
  return {
    id,
    title: untitledTitle,
    content: emptyDocJson,
    parent_id: parentId,
    sort_order: sortOrder,
    is_pinned: false,
    icon: null,
    cover: null,
    created_at: now,
    updated_at: now,
  };
}
