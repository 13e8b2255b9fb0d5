// The Back button's history: each entry describes a state the user left.
// It lives in memory only and is pure data here; useNavigation applies it.

export type MainView = "editor" | "rootCatalog";

export interface HistoryEntry {
  mainView: MainView;
  /** The active page when the entry was made, or null. */
  pageId: string | null;
}

export const backHistoryLimit = 80;

/** The history with `entry` appended, keeping only the newest entries within the limit. */
export function appendHistoryEntry(history: readonly HistoryEntry[], entry: HistoryEntry): HistoryEntry[] {
  const next = [...history, entry];
  return next.length > backHistoryLimit ? next.slice(next.length - backHistoryLimit) : next;
}

export interface BackStep {
  /** The entry to return to, or null when no usable entry is left. */
  target: HistoryEntry | null;
  /** The history after the step: the target and every unusable entry above it are gone. */
  remaining: HistoryEntry[];
}

/**
 * Takes entries from the newest end until one can be shown: a catalogue entry
 * always can (the view does not need its page); a page entry only while that
 * page still exists. Entries without a page or of deleted pages are dropped.
 */
export function takeBackStep(history: readonly HistoryEntry[], existingIds: ReadonlySet<string>): BackStep {
  const remaining = [...history];
  for (let entry = remaining.pop(); entry !== undefined; entry = remaining.pop()) {
    if (entry.mainView === "rootCatalog") return { target: entry, remaining };
    if (entry.pageId !== null && existingIds.has(entry.pageId)) return { target: entry, remaining };
  }
  return { target: null, remaining };
}
