import { execute } from "./sql";

/** Gives the pages the orders 0 … n−1 in list order, one statement after the other, with one shared time. */
export async function reorderPages(ids: readonly string[]): Promise<void> {
  const now = Date.now();
  for (const [index, id] of ids.entries()) {
    await execute("UPDATE pages SET sort_order = $1, updated_at = $2 WHERE id = $3", [index, now, id]);
  }
}
