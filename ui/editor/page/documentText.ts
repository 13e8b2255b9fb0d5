import type { Editor, JSONContent } from "@tiptap/core";
import type { Schema } from "@tiptap/pm/model";

/** The editor's document as it is stored: compact JSON. */
export function documentText(editor: Editor): string {
  return JSON.stringify(editor.getJSON());
}

/**
 * A document as the schema builds it (defaults filled in, marks ordered), as
 * compact JSON; null when the schema cannot build it.
 */
export function normalisedDocumentText(schema: Schema, document: JSONContent): string | null {
  try {
    const node = schema.nodeFromJSON(document);
    node.check();
    return JSON.stringify(node.toJSON());
  } catch {
    return null;
  }
}
