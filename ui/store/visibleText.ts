import { forEachDocumentNode, isJsonObject, parseJson } from "./documentNodes";

/**
 * The texts a reader sees in a stored document: the text of every node and
 * the label of every page link, in document order. Key names, node types and
 * attribute values are not among them.
 */
export function visibleTexts(content: string): string[] {
  const texts: string[] = [];
  forEachDocumentNode(parseJson(content), (node) => {
    if (typeof node["text"] === "string") texts.push(node["text"]);
    const marks = node["marks"];
    if (!Array.isArray(marks)) return;
    for (const mark of marks) {
      if (!isJsonObject(mark) || mark["type"] !== "pageLink" || !isJsonObject(mark["attrs"])) continue;
      const label = mark["attrs"]["label"];
      if (typeof label === "string") texts.push(label);
    }
  });
  return texts;
}
