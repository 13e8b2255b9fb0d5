import { execute } from "./database";
import type { Page } from "./page";
import { pageSql } from "./pageSql";

/**
 * The depth of every page: 0 without a parent among the pages, else one more
 * than its parent. A walk up a parent chain ends at a page whose depth is
 * known, at a page without a parent among them, or at a page already on the
 * walk (a cycle), which counts 0 there.
 */
function pageDepths(pages: readonly Page[], ids: ReadonlySet<string>): Map<string, number> {
  const parentOf = new Map(pages.map((page) => [page.id, page.parent_id]));
  const depths = new Map<string, number>();
  for (const page of pages) {
    const walk: string[] = [];
    const onWalk = new Set<string>();
    let parentDepth = -1;
    for (let id: string | null = page.id; id !== null;) {
      const known = depths.get(id);
      if (known !== undefined) {
        parentDepth = known;
        break;
      }
      if (onWalk.has(id)) {
        parentDepth = 0;
        break;
      }
      walk.push(id);
      onWalk.add(id);
      const parent: string | null = parentOf.get(id) ?? null;
      id = parent !== null && ids.has(parent) ? parent : null;
    }
    for (let index = walk.length - 1; index >= 0; index -= 1) {
      parentDepth += 1;
      depths.set(walk[index] as string, parentDepth);
    }
  }
  return depths;
}

/**
 * Replaces every page with the given ones (a restore), parents inserted
 * before their children; a page whose parent is not among them becomes a
 * top-level page. Parent cycles are inserted as they are.
 *
 * The delete and the inserts run in one transaction, so a failing row (two
 * pages with one id, say) leaves the previous pages as they were. Foreign-key
 * enforcement is switched off before the transaction begins, since SQLite
 * ignores that pragma inside one, and on again in every case.
 *
 * The sequence is safe to send as separate statements: the SQL service runs
 * the statements of a database on its one connection in arrival order, and
 * each one here is awaited before the next is sent. Nothing else of the
 * interface writes meanwhile, because the restore flushes pending saves first
 * and the interface's single thread awaits the restore before going on.
 */
export async function replaceAllPages(pages: readonly Page[]): Promise<void> {
  const ids = new Set(pages.map((page) => page.id));
  const depths = pageDepths(pages, ids);
  const ordered = [...pages].sort((a, b) => (depths.get(a.id) ?? 0) - (depths.get(b.id) ?? 0));
  try {
    await execute("PRAGMA foreign_keys = OFF");
    await execute("BEGIN");
    try {
      await execute(pageSql.deleteAll);
      for (const page of ordered) {
        const parentId = page.parent_id !== null && ids.has(page.parent_id) ? page.parent_id : null;
        await execute(pageSql.insertRestored, [
          page.id,
          page.title,
          page.content,
          parentId,
          page.sort_order,
          page.is_pinned ? 1 : 0,
          page.icon,
          page.cover,
          page.created_at,
          page.updated_at,
        ]);
      }
      await execute("COMMIT");
    } catch (error) {
      // The failure that matters is the one that stopped the restore.
      await execute("ROLLBACK").catch(() => undefined);
      throw error;
    }
  } finally {
    await execute("PRAGMA foreign_keys = ON");
  }
}
