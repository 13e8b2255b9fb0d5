import { forEachDocumentNode, isJsonObject, parseJson } from "../../common/documentNodes";
import { untitledTitle, type Page } from "../../store";

/** A page whose document links to the open page. */
export interface Backlink {
  id: string;
  title: string;
}

/** The distinct pages a document links to, in the order first met. */
export function collectPageLinkTargets(contentJson: string): string[] {
  return [...pageLinkTargetSet(contentJson)];
}

function pageLinkTargetSet(contentJson: string): Set<string> {
  const targets = new Set<string>();
  // Most pages hold no link at all; they need no parse.
  if (!contentJson.includes('"pageLink"')) return targets;
  forEachDocumentNode(parseJson(contentJson), (node) => {
    const marks = node["marks"];
    if (!Array.isArray(marks)) return;
    for (const mark of marks) {
      if (!isJsonObject(mark) || mark["type"] !== "pageLink") continue;
      const attrs = mark["attrs"];
      const pageId = isJsonObject(attrs) ? attrs["pageId"] : undefined;
      if (pageId !== undefined && pageId !== null && String(pageId) !== "") targets.add(String(pageId));
    }
  });
  return targets;
}

// Backlinks are recomputed over every page after each save of the open page,
// while a save changes one body: each page's targets are kept with the body
// text they were read from and read again only when that text changes.
const targetCache = new Map<string, { content: string; targets: Set<string> }>();

function cachedTargets(page: Page): Set<string> {
  const cached = targetCache.get(page.id);
  if (cached !== undefined && cached.content === page.content) return cached.targets;
  const targets = pageLinkTargetSet(page.content);
  targetCache.set(page.id, { content: page.content, targets });
  return targets;
}

function forgetRemovedPages(pages: readonly Page[]): void {
  if (targetCache.size <= pages.length) return;
  const present = new Set(pages.map((page) => page.id));
  for (const id of targetCache.keys()) if (!present.has(id)) targetCache.delete(id);
}

/** The other pages of the list, in list order, that link to `pageId`. */
export function findBacklinks(pageId: string, pages: readonly Page[]): Backlink[] {
  forgetRemovedPages(pages);
  const links: Backlink[] = [];
  for (const page of pages) {
    if (page.id === pageId || !cachedTargets(page).has(pageId)) continue;
    links.push({ id: page.id, title: page.title.trim() || untitledTitle });
  }
  return links;
}
