import type { Page } from "../store";

/** Every page id that some page names as its parent: the pages that have children. */
export function collectParentIds(pages: readonly Page[]): Set<string> {
  const ids = new Set<string>();
  for (const page of pages) {
    if (page.parent_id) ids.add(page.parent_id);
  }
  return ids;
}

/** A copy of the set with the id removed when present and added otherwise. */
export function toggleSetMember(set: ReadonlySet<string>, id: string): Set<string> {
  const next = new Set(set);
  if (!next.delete(id)) next.add(id);
  return next;
}
