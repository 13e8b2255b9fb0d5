import { normalizePage } from "./normalizePage";
import type { Page, PageRow } from "./page";
import { select } from "./sql";

export async function getPage(id: string): Promise<Page | null> {
  const [row] = await select<PageRow>("SELECT * FROM pages WHERE id = $1", [id]);
  return row === undefined ? null : normalizePage(row);
}
