import { forEachDocumentNode, parseJson } from "./documentNodes";

/**
 * One line of the document's text: every text node in document order, joined
 * by blanks, white space runs collapsed, cut to `maxLength` UTF-16 code units
 * with "…" when longer. Attribute values (alt texts, file names) are left out.
 */
export function plainTextExcerpt(content: string, maxLength = 80): string {
  const texts: string[] = [];
  forEachDocumentNode(parseJson(content), (node) => {
    const text = node["text"];
    if (typeof text === "string" && text !== "") texts.push(text);
  });
  const line = texts.join(" ").replace(/\s+/g, " ").trim();
  return line.length <= maxLength ? line : `${line.slice(0, maxLength)}…`;
}
