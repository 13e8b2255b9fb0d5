import { execute, select } from "./database";
import { pageSql } from "./pageSql";

/**
 * Deletes the page with its whole subtree, children before their parent, and
 * returns the deleted ids in that order. Since a page goes only after all of
 * its descendants, no descendant is ever left without its parent: a failure
 * part-way leaves the page and its remaining ancestors connected.
 *
 * Parent ids may form a cycle (a restored archive can hold one); a page
 * already met on this deletion is not entered again.
 */
export async function deletePageTree(id: string): Promise<string[]> {
  const deleted: string[] = [];
  const entered = new Set<string>();
  async function deleteSubtree(pageId: string): Promise<void> {
    entered.add(pageId);
    const children = await select<{ id: string }>(pageSql.childIds, [pageId]);
    for (const child of children) {
      if (!entered.has(child.id)) await deleteSubtree(child.id);
    }
    await execute(pageSql.deleteOne, [pageId]);
    deleted.push(pageId);
  }
  await deleteSubtree(id);
  return deleted;
}
