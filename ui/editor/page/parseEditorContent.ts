import type { JSONContent } from "@tiptap/core";

export interface StoredBody {
  document: JSONContent;
  /** False when the stored text is not JSON at all. */
  isJson: boolean;
}

export const emptyDocument = (): JSONContent => ({ type: "doc", content: [{ type: "paragraph" }] });

/** Reads a stored body; blank text is a new page's empty body. */
export function readStoredBody(text: string): StoredBody {
  if (text.trim() === "") return { document: emptyDocument(), isJson: true };
  try {
    const value: unknown = JSON.parse(text);
    if (typeof value === "object" && value !== null && !Array.isArray(value)) {
      return { document: value as JSONContent, isJson: true };
    }
  } catch {
    // Falls through: not a document.
  }
  return { document: emptyDocument(), isJson: false };
}

/** The stored body as a document object; text that is not JSON reads as one empty paragraph. */
export function parseEditorContent(text: string): JSONContent {
  return readStoredBody(text).document;
}
