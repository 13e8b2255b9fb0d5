import type { PageRef } from "../../store";

/**
 * What page links need from the page editor: navigation, the pages the "[["
 * list offers, and the open page, which it never offers. The editor fills it
 * and leaves the last values in place when it goes away.
 */
export const pageLinkBridge: {
  onNavigate: (pageId: string) => void;
  getPages: () => PageRef[];
  excludePageId: string | null;
} = { onNavigate: () => {}, getPages: () => [], excludePageId: null };
