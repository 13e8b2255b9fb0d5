// Reading pages, creating them and changing one column of a page.
import { execute, select } from "./database";
import type { Page, PageRow } from "./page";
import { emptyDocJson, normalizePage } from "./pageRecord";
import { pageSql } from "./pageSql";
import { pageWritesSettled } from "./pageWrites";
import { untitledTitle, visibleTexts } from "./textHelpers";

/** Reads a page once the writes queued for it are done, so it shows the last edit. */
export async function getPage(id: string): Promise<Page | null> {
  await pageWritesSettled(id);
  const [row] = await select<PageRow>(pageSql.byId, [id]);
  return row === undefined ? null : normalizePage(row);
}

/** Whether a page's body or cover names the path (as a JSON text, as they hold it). */
export async function pagesMentionPath(path: string): Promise<boolean> {
  const asJson = JSON.stringify(path).slice(1, -1);
  return (await select(pageSql.mentioning, [asJson])).length > 0;
}

/** Every page, by sort order and then most recently updated first. */
export async function listPages(): Promise<Page[]> {
  let rows: PageRow[];
  try {
    rows = await select<PageRow>(pageSql.listAll);
  } catch {
    // One repetition: the list is what the whole interface is drawn from.
    rows = await select<PageRow>(pageSql.listAll);
  }
  return rows.map(normalizePage);
}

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
  const rows = await select<PageRow>(pageSql.search, [`%${trimmed}%`]);
  const needle = foldAsciiCase(trimmed);
  return rows
    .map(normalizePage)
    .filter(
      (page) =>
        containsLiterally(page.title, needle) ||
        visibleTexts(page.content).some((text) => containsLiterally(text, needle)),
    );
}

/**
 * The sort order that puts a page after the siblings the statement selects:
 * their greatest order plus 1, or 0 when there are none. Gaps stay.
 */
export async function nextSiblingOrder(query: string, values: readonly unknown[] = []): Promise<number> {
  const rows = await select<{ sort_order: number }>(query, values);
  return rows.reduce((greatest, row) => Math.max(greatest, Number(row.sort_order) + 1), 0);
}

/** A new empty page after its siblings, at the top level when `parentId` is null. */
export async function createPage(parentId: string | null = null): Promise<Page> {
  const now = Date.now();
  const id = crypto.randomUUID();
  const sortOrder =
    parentId === null
      ? await nextSiblingOrder(pageSql.topLevelOrders)
      : await nextSiblingOrder(pageSql.childOrders, [parentId]);
  await execute(pageSql.insertNew, [id, untitledTitle, emptyDocJson, parentId, sortOrder, now, now]);
  return {
    id,
    title: untitledTitle,
    content: emptyDocJson,
    parent_id: parentId,
    sort_order: sortOrder,
    is_pinned: false,
    icon: null,
    cover: null,
    created_at: now,
    updated_at: now,
  };
}

export async function setPageTitle(id: string, title: string): Promise<void> {
  await execute(pageSql.setTitle, [title, Date.now(), id]);
}

export async function setPageContent(id: string, content: string): Promise<void> {
  await execute(pageSql.setContent, [content, Date.now(), id]);
}

export async function setPageIcon(id: string, icon: string | null): Promise<void> {
  await execute(pageSql.setIcon, [icon, Date.now(), id]);
}

export async function setPageCover(id: string, cover: string | null): Promise<void> {
  await execute(pageSql.setCover, [cover, Date.now(), id]);
}
