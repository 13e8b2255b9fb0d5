import type { EditorState } from "@tiptap/pm/state";

/** Whether the selection starts inside code: a code block or any other node that holds code. */
export function selectionInCode(state: EditorState): boolean {
  const { $from } = state.selection;
  for (let depth = $from.depth; depth >= 0; depth -= 1) if ($from.node(depth).type.spec.code) return true;
  return false;
}
