import { listPages } from "./listPages";
import { normalizePage } from "./normalizePage";
import type { Page, PageRow } from "./page";
import { select } from "./sql";
import { visibleTexts } from "./visibleText";

const searchQuery = "SELECT * FROM pages WHERE title LIKE $1 OR content LIKE $1 ORDER BY updated_at DESC";

// LIKE folds ASCII letters only; the literal check folds the same way.
function foldAsciiCase(text: string): string {
  return text.replace(/[A-Z]/g, (letter) => letter.toLowerCase());
}

function containsLiterally(text: string, needle: string): boolean {
  return foldAsciiCase(text).includes(needle);
}

/**
 * Pages whose title or visible text holds the trimmed query, most recently
 * updated first; a blank query lists every page.
 *
 * The statement narrows the rows in the database, but it matches the whole
 * JSON text of a body (so "paragraph" or "type" match every page) and treats
 * "%" and "_" as wildcards. Each row it returns is therefore checked again
 * for the query as a literal substring of the title or of the document's
 * visible text.
 */
export async function searchPages(query: string): Promise<Page[]> {
  const trimmed = query.trim();
  if (trimmed === "") return listPages();
  const rows = await select<PageRow>(searchQuery, [`%${trimmed}%`]);
  const needle = foldAsciiCase(trimmed);
  return rows
    .map(normalizePage)
    .filter(
      (page) =>
        containsLiterally(page.title, needle) ||
        visibleTexts(page.content).some((text) => containsLiterally(text, needle)),
    );
}
