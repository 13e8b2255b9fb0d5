import { childNodes, forEachDocumentNode, isJsonObject, parseJson } from "../../common/documentNodes";
import { joinInlineText } from "../../store";

/** A heading of a page document, as the outline panel lists it. */
export interface OutlineItem {
  /** Headings counted from 0 in document order, at every depth. */
  index: number;
  level: number;
  text: string;
}

const emptyHeadingText = "（空标题）";

/** The joined text of a heading's inline nodes; a hard break adds nothing. */
export const outlineHeadingText = joinInlineText;

/**
 * The headings of a stored document, depth first in document order: the same
 * order the editor counts in when it scrolls to a heading, so an item's index
 * reaches its heading. Text that is not JSON has no headings.
 */
export function extractOutline(contentJson: string): OutlineItem[] {
  const items: OutlineItem[] = [];
  forEachDocumentNode(parseJson(contentJson), (node) => {
    if (node["type"] !== "heading") return;
    const attrs = node["attrs"];
    const level = isJsonObject(attrs) && attrs["level"] !== undefined ? Number(attrs["level"]) : 1;
    const text = outlineHeadingText(childNodes(node)).trim();
    items.push({ index: items.length, level, text: text || emptyHeadingText });
  });
  return items;
}
