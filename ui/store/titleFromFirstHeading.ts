import { childNodes, isJsonObject, parseJson } from "./documentNodes";

/** The `text` of each node, concatenated; a node without text (a hard break) adds nothing. */
export function joinInlineText(nodes: readonly unknown[]): string {
  return nodes.map((node) => (isJsonObject(node) && typeof node["text"] === "string" ? node["text"] : "")).join("");
}

/**
 * The automatic title: the text of a level-1 heading that comes before every
 * top-level block other than paragraphs, trimmed; null when there is none or
 * it is blank.
 */
export function titleFromFirstHeading(content: string): string | null {
  const document = parseJson(content);
  const blocks = isJsonObject(document) && Array.isArray(document["content"]) ? document["content"] : [];
  for (const block of blocks) {
    if (isJsonObject(block) && block["type"] === "paragraph") continue;
    if (!isJsonObject(block) || block["type"] !== "heading") return null;
    const attrs = block["attrs"];
    if (!isJsonObject(attrs) || attrs["level"] !== 1) return null;
    return joinInlineText(childNodes(block)).trim() || null;
  }
  return null;
}
