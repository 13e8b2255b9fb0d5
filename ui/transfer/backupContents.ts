import { parseJson } from "../common/documentNodes";
import { parsePageCover, type Page } from "../store";
import { readableFiles } from "./archiveHost";
import { archiveAssetName, backupFormatId, backupFormatVersion, isLocalStoredPath } from "./archiveNames";
import { fileNodesOf, pathAttr, type FileNode } from "./fileNodes";

export interface BackupContents {
  /** The text of "manifest.json". */
  manifest: string;
  /** [stored file, entry name] in the order the files were first met. */
  files: [string, string][];
}

interface PreparedPage {
  page: Page;
  document: unknown;
  nodes: FileNode[];
  coverPath: string | null;
}

function storedCoverPath(cover: string | null): string | null {
  const parsed = parsePageCover(cover);
  if (parsed?.type !== "image" || typeof parsed.path !== "string" || !isLocalStoredPath(parsed.path)) return null;
  return parsed.path;
}

function prepare(page: Page): PreparedPage {
  const document = parseJson(page.content);
  const nodes = document === undefined ? [] : fileNodesOf(document);
  return { page, document, nodes, coverPath: storedCoverPath(page.cover) };
}

/** Stored paths in the order a walk of the pages meets them, each once. */
function storedPathsInOrder(prepared: readonly PreparedPage[]): string[] {
  const paths = new Set<string>();
  for (const { nodes, coverPath } of prepared) {
    for (const node of nodes) {
      const path = pathAttr(node.attrs, "filePath");
      if (isLocalStoredPath(path)) paths.add(path);
    }
    if (coverPath !== null) paths.add(coverPath);
  }
  return [...paths];
}

/** The ten fields in the table's order, `is_pinned` as a JSON boolean. */
function manifestPage(page: Page, content: string, cover: string | null) {
  return {
    id: page.id,
    title: page.title,
    content,
    parent_id: page.parent_id,
    sort_order: page.sort_order,
    is_pinned: Boolean(page.is_pinned),
    icon: page.icon,
    cover,
    created_at: page.created_at,
    updated_at: page.updated_at,
  };
}

/**
 * The manifest of the pages and the stored files it names. Each readable
 * stored file gets the next archive name where it is first met; a path that
 * cannot be read keeps itself. The host reads the files when it writes the
 * archive.
 */
export async function prepareBackup(pages: readonly Page[]): Promise<BackupContents> {
  const prepared = pages.map(prepare);
  const candidates = storedPathsInOrder(prepared);
  const readable = candidates.length === 0 ? [] : await readableFiles(candidates);
  const names = new Map<string, string>();
  const files: [string, string][] = [];
  candidates.forEach((path, index) => {
    if (readable[index] !== true) return;
    const name = archiveAssetName(files.length, path);
    names.set(path, name);
    files.push([path, name]);
  });
  const nameFor = (path: string) => names.get(path) ?? path;
  const manifestPages = prepared.map(({ page, document, nodes, coverPath }) => {
    let content = page.content;
    if (document !== undefined) {
      for (const node of nodes) {
        const path = pathAttr(node.attrs, "filePath");
        if (!isLocalStoredPath(path)) continue;
        node.attrs["filePath"] = nameFor(path);
        if (node.kind === "image") node.attrs["src"] = nameFor(path);
      }
      content = JSON.stringify(document);
    }
    const cover = coverPath === null ? page.cover : JSON.stringify({ type: "image", path: nameFor(coverPath) });
    return manifestPage(page, content, cover);
  });
  const manifest = { format: backupFormatId, version: backupFormatVersion, exportedAt: Date.now(), pages: manifestPages };
  return { manifest: JSON.stringify(manifest, null, 2), files };
}
