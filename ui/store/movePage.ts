import { listPages } from "./listPages";
import type { Page } from "./page";
import { nextSiblingOrder } from "./siblingOrder";
import { execute } from "./sql";

const intoItselfMessage = "不能把页面拖进自己";
const missingMessage = "页面不存在";
const intoDescendantMessage = "不能拖进自己的子页面";

/** True when `pageId` is among the ancestors of `target`; a parent cycle ends the walk without objection. */
function isAncestorOf(pageId: string, target: Page, byId: ReadonlyMap<string, Page>): boolean {
  const seen = new Set<string>();
  for (let id = target.parent_id; id !== null && !seen.has(id); id = byId.get(id)?.parent_id ?? null) {
    if (id === pageId) return true;
    seen.add(id);
  }
  return false;
}

/** Makes the page the target's last child; false when it already is a child of the target. */
export async function movePageUnder(pageId: string, targetId: string): Promise<boolean> {
  if (pageId === targetId) throw new Error(intoItselfMessage);
  const byId = new Map((await listPages()).map((page) => [page.id, page]));
  const page = byId.get(pageId);
  const target = byId.get(targetId);
  if (page === undefined || target === undefined) throw new Error(missingMessage);
  if (page.parent_id === targetId) return false;
  if (isAncestorOf(pageId, target, byId)) throw new Error(intoDescendantMessage);
  const sortOrder = await nextSiblingOrder("SELECT sort_order FROM pages WHERE parent_id = $1 AND id != $2", [
    targetId,
    pageId,
  ]);
  await execute("UPDATE pages SET parent_id = $1, sort_order = $2, updated_at = $3 WHERE id = $4", [
    targetId,
    sortOrder,
    Date.now(),
    pageId,
  ]);
  return true;
}

/** Makes the page the last top-level page, its subtree with it; false when it is top level already. */
export async function movePageToRoot(pageId: string): Promise<boolean> {
  const page = (await listPages()).find((candidate) => candidate.id === pageId);
  if (page === undefined) throw new Error(missingMessage);
  if (page.parent_id === null) return false;
  const sortOrder = await nextSiblingOrder("SELECT sort_order FROM pages WHERE parent_id IS NULL AND id != $1", [
    pageId,
  ]);
  await execute("UPDATE pages SET parent_id = NULL, sort_order = $1, updated_at = $2 WHERE id = $3", [
    sortOrder,
    Date.now(),
    pageId,
  ]);
  return true;
}
