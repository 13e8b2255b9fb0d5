import { normalizePage } from "./normalizePage";
import type { Page, PageRow } from "./page";
import { select } from "./sql";

const listQuery = "SELECT * FROM pages ORDER BY sort_order ASC, updated_at DESC";

/** Every page, by sort order and then most recently updated first. */
export async function listPages(): Promise<Page[]> {
  let rows: PageRow[];
  try {
    rows = await select<PageRow>(listQuery);
  } catch {
    // One repetition: the list is what the whole interface is drawn from.
    rows = await select<PageRow>(listQuery);
  }
  return rows.map(normalizePage);
}
