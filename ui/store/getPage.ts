import { normalizePage } from "./normalizePage";
import type { Page, PageRow } from "./page";
import { pageWritesSettled } from "./pageWrites";
import { select } from "./sql";

/** Reads a page once the writes queued for it are done, so it shows the last edit. */
export async function getPage(id: string): Promise<Page | null> {
  await pageWritesSettled(id);
  const [row] = await select<PageRow>("SELECT * FROM pages WHERE id = $1", [id]);
  return row === undefined ? null : normalizePage(row);
}
