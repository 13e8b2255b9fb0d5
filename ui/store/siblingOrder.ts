import { select } from "./sql";

/**
 * The sort order that puts a page after the siblings the statement selects:
 * their greatest order plus 1, or 0 when there are none. Gaps stay.
 */
export async function nextSiblingOrder(query: string, values: readonly unknown[] = []): Promise<number> {
  const rows = await select<{ sort_order: number }>(query, values);
  return rows.reduce((greatest, row) => Math.max(greatest, Number(row.sort_order) + 1), 0);
}
