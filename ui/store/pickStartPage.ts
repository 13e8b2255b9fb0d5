import { getLastPageId } from "./lastPage";
import type { Page } from "./page";

/** The page opened last when it is still there, else the most recently updated one (the first among equals). */
export function pickStartPage(pages: readonly Page[]): string | null {
  const lastId = getLastPageId();
  if (lastId !== null && pages.some((page) => page.id === lastId)) return lastId;
  let latest: Page | undefined;
  for (const page of pages) {
    if (latest === undefined || page.updated_at > latest.updated_at) latest = page;
  }
  return latest?.id ?? null;
}
