// Moving pages in the tree: under another page, to the top level, and a new
// order for a list of siblings.
import { execute } from "./database";
import type { Page } from "./page";
import { listPages, nextSiblingOrder } from "./pageQueries";
import { pageSql } from "./pageSql";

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
  const sortOrder = await nextSiblingOrder(pageSql.childOrdersExcept, [targetId, pageId]);
  await execute(pageSql.moveUnder, [targetId, sortOrder, Date.now(), pageId]);
  return true;
}

/** Makes the page the last top-level page, its subtree with it; false when it is top level already. */
export async function movePageToRoot(pageId: string): Promise<boolean> {
  const page = (await listPages()).find((candidate) => candidate.id === pageId);
  if (page === undefined) throw new Error(missingMessage);
  if (page.parent_id === null) return false;
  const sortOrder = await nextSiblingOrder(pageSql.topLevelOrdersExcept, [pageId]);
  await execute(pageSql.moveToTopLevel, [sortOrder, Date.now(), pageId]);
  return true;
}

/** Gives the pages the orders 0 … n−1 in list order, one statement after the other, with one shared time. */
export async function reorderPages(ids: readonly string[]): Promise<void> {
  const now = Date.now();
  for (const [index, id] of ids.entries()) {
    await execute(pageSql.setOrder, [index, now, id]);
  }
}
