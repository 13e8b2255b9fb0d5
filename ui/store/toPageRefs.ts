import { untitledTitle } from "./constants";
import type { Page, PageRef } from "./page";

export function toPageRefs(pages: readonly Page[]): PageRef[] {
  return pages.map((page) => ({ id: page.id, title: page.title.trim() || untitledTitle, icon: page.icon }));
}
