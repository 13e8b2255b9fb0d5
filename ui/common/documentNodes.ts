// Stored page documents are JSON text of nested node objects ({type, attrs,
// content, marks, text}). These helpers read them without trusting their
// shape: documents come back from restores and imports as well as from the
// editor, so anything that is not an object is passed over.

export type JsonObject = Record<string, unknown>;

export function isJsonObject(value: unknown): value is JsonObject {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The parsed value, or undefined when the text is not JSON. */
export function parseJson(text: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/** The node's `content` entries that are objects; none when it has no list. */
export function childNodes(node: JsonObject): JsonObject[] {
  const content = node["content"];
  return Array.isArray(content) ? content.filter(isJsonObject) : [];
}

/**
 * Visits the root and every node below it depth first in document order, a
 * node before its children. An explicit stack keeps deeply nested documents
 * from exhausting the call stack.
 */
export function forEachDocumentNode(root: unknown, visit: (node: JsonObject) => void): void {
  if (!isJsonObject(root)) return;
  const stack: JsonObject[] = [root];
  for (let node = stack.pop(); node !== undefined; node = stack.pop()) {
    visit(node);
    // Read in place: a long document has many nodes, and a list of children for each was garbage.
    const content = node["content"];
    if (!Array.isArray(content)) continue;
    for (let index = content.length - 1; index >= 0; index -= 1) {
      const child: unknown = content[index];
      if (isJsonObject(child)) stack.push(child);
    }
  }
}
