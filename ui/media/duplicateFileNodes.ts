import { forEachDocumentNode, isJsonObject, parseJson, type JsonObject } from "../common/documentNodes";
import { copyFileTo } from "./hostFiles";
import { storedFilePath } from "./storedFileFolders";

export interface FileCopy {
  /** The new path for the copy of the node's file, in the new page's folder. */
  destination(filePath: string, attrs: JsonObject): Promise<string>;
  /** The node's attributes once the copy is made. */
  attrsWithCopy(attrs: JsonObject, destination: string): JsonObject;
}

function textAttr(attrs: JsonObject, name: string): string {
  const value = attrs[name];
  return value === null || value === undefined ? "" : String(value);
}

/**
 * Gives every node of the type in the document its own copy of its stored
 * file, one file after another in document order. A file that cannot be
 * copied leaves its node pointing at the original. Only files inside the
 * stored-file folders are copied: a path that a restored or imported document
 * carries in must not pull an arbitrary file into the page.
 *
 * Text that is not JSON, or a document where nothing changed, comes back as
 * given. Failing to make a destination path ends the duplication.
 */
export async function duplicateFileNodes(content: string, nodeType: string, copy: FileCopy): Promise<string> {
  const document = parseJson(content);
  const nodes: JsonObject[] = [];
  forEachDocumentNode(document, (node) => {
    if (node["type"] === nodeType && isJsonObject(node["attrs"]) && textAttr(node["attrs"], "filePath") !== "") {
      nodes.push(node);
    }
  });
  let changed = false;
  for (const node of nodes) {
    const attrs = node["attrs"] as JsonObject;
    // The checked normal form is what gets copied, so the copy reads the file that was checked.
    const source = await storedFilePath(textAttr(attrs, "filePath"));
    if (source === null) continue;
    const destination = await copy.destination(source, attrs);
    try {
      await copyFileTo(source, destination);
    } catch {
      continue;
    }
    node["attrs"] = copy.attrsWithCopy(attrs, destination);
    changed = true;
  }
  return changed ? JSON.stringify(document) : content;
}
