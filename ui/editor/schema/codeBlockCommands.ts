// Helpers around the code block that holds the cursor, for the language bar
// and the insert-block menu.
import type { Editor } from "@tiptap/core";
import type { Node as ProseMirrorNode, ResolvedPos } from "@tiptap/pm/model";
import { normalizeCodeLanguage } from "./codeLanguages";

interface CodeBlockAt {
  node: ProseMirrorNode;
  /** Position just before the block. */
  pos: number;
}

/** The innermost code block around a position, if any. */
export function codeBlockAround($pos: ResolvedPos): CodeBlockAt | null {
  for (let depth = $pos.depth; depth > 0; depth -= 1) {
    const node = $pos.node(depth);
    if (node.type.name === "codeBlock") return { node, pos: $pos.before(depth) };
  }
  return null;
}

function codeBlockAtSelection(editor: Editor): CodeBlockAt | null {
  return codeBlockAround(editor.state.selection.$from);
}

/** The whole text of the code block at the cursor, else the selected text. */
export function currentCodeBlockText(editor: Editor): string {
  const block = codeBlockAtSelection(editor);
  if (block !== null) return block.node.textContent;
  const { from, to } = editor.state.selection;
  return editor.state.doc.textBetween(from, to, "\n");
}

export function currentCodeBlockElement(editor: Editor): HTMLElement | null {
  const block = codeBlockAtSelection(editor);
  if (block === null) return null;
  const element = editor.view.nodeDOM(block.pos);
  return element instanceof HTMLElement ? element : null;
}

/** Gives a code block with nothing after it a paragraph to continue in; the cursor stays in the code. */
export function ensureParagraphAfterCodeBlock(editor: Editor): void {
  const block = codeBlockAtSelection(editor);
  if (block === null) return;
  const after = block.pos + block.node.nodeSize;
  const { doc } = editor.state;
  if (after > doc.content.size || doc.nodeAt(after) !== null) return;
  const paragraph = editor.schema.nodes["paragraph"];
  if (paragraph === undefined) return;
  editor.view.dispatch(editor.state.tr.insert(after, paragraph.create()));
}

export function insertCodeBlock(editor: Editor, language = "plaintext"): void {
  editor.chain().focus().setCodeBlock({ language: normalizeCodeLanguage(language) }).run();
  ensureParagraphAfterCodeBlock(editor);
}
