import type { Editor, Range } from "@tiptap/core";
import { selectionInCode } from "./selectionInCode";

export interface SlashCommandMatch {
  range: Range;
  query: string;
}

/** Block types whose text lines may turn into another block from the menu. */
const insertableParents = new Set(["paragraph", "heading", "blockquote", "listItem", "taskItem", "detailsContent"]);

export function canInsertBlockHere(editor: Editor): boolean {
  const { state } = editor;
  if (selectionInCode(state)) return false;
  return insertableParents.has(state.selection.$from.parent.type.name);
}

const slashAtEnd = /\/[^\s/]*$/;

/** The "/" just before the cursor with what was typed after it, or null. */
export function findSlashCommand(editor: Editor): SlashCommandMatch | null {
  if (!canInsertBlockHere(editor)) return null;
  const { $from } = editor.state.selection;
  if (!$from.parent.isTextblock) return null;
  const before = $from.parent.textBetween(0, $from.parentOffset, undefined, "\uFFFC");
  const match = slashAtEnd.exec(before);
  if (match === null) return null;
  return { range: { from: $from.pos - match[0].length, to: $from.pos }, query: match[0].slice(1) };
}
