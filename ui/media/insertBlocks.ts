import type { Editor } from "@tiptap/core";
import { Fragment, type Node as ProseMirrorNode } from "@tiptap/pm/model";
import { TextSelection } from "@tiptap/pm/state";
import { keepCaretInView } from "./keepCaretInView";
import type { StoredAttachment } from "./storedAttachment";

/**
 * Where new blocks go: in place of the empty paragraph holding the cursor,
 * else right after the innermost block around the selection's start. Where
 * that block's parent cannot hold them there (the first paragraph of a list
 * item, a toggle's summary), the next enclosing block is tried, so the
 * document always stays valid. A selection directly in the document (a
 * selected block, everything selected, a gap cursor) puts them after the
 * selection.
 */
function placement(editor: Editor, content: Fragment): { from: number; to: number } {
  const { selection } = editor.state;
  const $from = selection.$from;
  let depth = $from.depth;
  while (depth > 0 && !$from.node(depth).isBlock) depth -= 1;
  for (; depth > 0; depth -= 1) {
    const block = $from.node(depth);
    const parent = $from.node(depth - 1);
    const index = $from.index(depth - 1);
    const start = $from.before(depth);
    if (block.type.name === "paragraph" && block.content.size === 0 && parent.canReplace(index, index + 1, content)) {
      return { from: start, to: start + block.nodeSize };
    }
    if (parent.canReplace(index + 1, index + 1, content)) {
      return { from: start + block.nodeSize, to: start + block.nodeSize };
    }
  }
  return { from: selection.to, to: selection.to };
}

/** Puts the blocks and one empty paragraph in one change; the cursor ends in that paragraph. */
function placeBlocks(editor: Editor, blocks: readonly ProseMirrorNode[]): void {
  const paragraph = editor.schema.nodes["paragraph"];
  if (paragraph === undefined || blocks.length === 0 || editor.isDestroyed) return;
  const content = Fragment.from([...blocks, paragraph.create()]);
  const { from, to } = placement(editor, content);
  const tr = editor.state.tr.replaceWith(from, to, content);
  const paragraphStart = from + content.size - 2;
  tr.setSelection(TextSelection.near(tr.doc.resolve(paragraphStart + 1)));
  editor.view.dispatch(tr);
  editor.view.focus();
  keepCaretInView(editor);
}

/** An image node showing the stored file; null when the schema has no images. */
export function imageNodeFor(editor: Editor, path: string): ProseMirrorNode | null {
  const image = editor.schema.nodes["image"];
  return image === undefined ? null : image.create({ src: path, filePath: path, alt: "" });
}

/** An image block showing the stored file. */
export function insertImageBlock(editor: Editor, path: string): void {
  const image = imageNodeFor(editor, path);
  if (image !== null) placeBlocks(editor, [image]);
}

/** Puts the nodes, in their order, followed by one empty paragraph, as one change. */
export function insertAttachmentNodes(editor: Editor, nodes: readonly ProseMirrorNode[]): void {
  placeBlocks(editor, nodes);
}

export function attachmentNodesFromRecords(editor: Editor, records: readonly StoredAttachment[]): ProseMirrorNode[] {
  const attachment = editor.schema.nodes["fileAttachment"];
  if (attachment === undefined) return [];
  return records.map((record) =>
    attachment.create({
      filePath: record.path,
      fileName: record.fileName,
      mimeType: record.mimeType,
      fileSize: record.fileSize,
    }),
  );
}

export function insertAttachments(editor: Editor, records: readonly StoredAttachment[]): void {
  if (records.length === 0) return;
  insertAttachmentNodes(editor, attachmentNodesFromRecords(editor, records));
}
