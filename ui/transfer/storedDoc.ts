import { isJsonObject, type JsonObject } from "../common/documentNodes";
import { inlineToMarkdown } from "./markdownExport";

const maxDecodingPasses = 3;

/**
 * The document object of a page's stored content, or null. A document that
 * was stored inside one or two layers of JSON string encoding is accepted.
 */
export function parseStoredDoc(text: string): JsonObject | null {
  let current = text.trim();
  if (current === "") return null;
  for (let pass = 0; pass < maxDecodingPasses; pass += 1) {
    let parsed: unknown;
    try {
      parsed = JSON.parse(current);
    } catch {
      return null;
    }
    if (typeof parsed === "string") {
      current = parsed;
      continue;
    }
    return isJsonObject(parsed) && parsed["type"] === "doc" ? parsed : null;
  }
  return null;
}

export function blockChildren(node: JsonObject): unknown[] {
  const content = node["content"];
  return Array.isArray(content) ? content : [];
}

/** Every block but a paragraph counts; a paragraph only when its Markdown is not blank. */
export function isContentBlock(block: unknown): boolean {
  if (!isJsonObject(block)) return false;
  if (block["type"] !== "paragraph") return true;
  return inlineToMarkdown(blockChildren(block)).trim() !== "";
}

export function countContentBlocks(doc: JsonObject): number {
  return blockChildren(doc).filter(isContentBlock).length;
}
