import { forEachDocumentNode, isJsonObject, type JsonObject } from "../common/documentNodes";

export interface FileNode {
  kind: "image" | "attachment";
  /** The node's own attributes object, which callers change in place. */
  attrs: JsonObject;
}

/** The image and attachment nodes of a document, depth first, each node before its children. */
export function fileNodesOf(document: unknown): FileNode[] {
  const found: FileNode[] = [];
  forEachDocumentNode(document, (node) => {
    const kind = node["type"] === "image" ? "image" : node["type"] === "fileAttachment" ? "attachment" : null;
    // A node without attributes names no file.
    if (kind !== null && isJsonObject(node["attrs"])) found.push({ kind, attrs: node["attrs"] });
  });
  return found;
}

/** A text attribute; missing and non-text values read as empty. */
export function pathAttr(attrs: JsonObject, name: string): string {
  const value = attrs[name];
  return typeof value === "string" ? value : "";
}
