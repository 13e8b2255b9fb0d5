import { describe, expect, it } from "vitest";
import { appendHistoryEntry, backHistoryLimit, takeBackStep, type HistoryEntry } from "./backHistory";

const editor = (pageId: string | null): HistoryEntry => ({ mainView: "editor", pageId });
const catalogue = (pageId: string | null): HistoryEntry => ({ mainView: "rootCatalog", pageId });

describe("appendHistoryEntry", () => {
  it("keeps the newest entries within the limit", () => {
    let history: HistoryEntry[] = [];
    for (let i = 0; i <= backHistoryLimit; i++) history = appendHistoryEntry(history, editor(`p${i}`));
    expect(history).toHaveLength(80);
    expect(history[0]).toEqual(editor("p1"));
    expect(history.at(-1)).toEqual(editor("p80"));
  });
});

describe("takeBackStep", () => {
  const existing = new Set(["a", "b"]);

  it.each<[string, HistoryEntry[], HistoryEntry | null, HistoryEntry[]]>([
    ["the newest usable page", [editor("a"), editor("b")], editor("b"), [editor("a")]],
    ["over deleted pages and entries without a page", [editor("a"), editor(null), editor("gone")], editor("a"), []],
    ["a catalogue entry, also of a deleted page", [editor("a"), catalogue("gone")], catalogue("gone"), [editor("a")]],
    ["a catalogue entry without a page", [catalogue(null)], catalogue(null), []],
    ["nothing when no entry is usable, emptying the history", [editor(null), editor("gone")], null, []],
    ["nothing from an empty history", [], null, []],
  ])("returns %s", (_case, history, target, remaining) => {
    expect(takeBackStep(history, existing)).toEqual({ target, remaining });
  });
});
