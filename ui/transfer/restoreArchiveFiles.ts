import { makeFolder } from "../media/hostFiles";
import { appDataFolder, joinPath } from "../media/hostPaths";
import { newPageAttachmentPath, newPageImagePath } from "../media/pageFolders";
import { parseJson } from "../common/documentNodes";
import { parsePageCover, type Page } from "../store";
import { archiveAssetPrefix, archiveExtension } from "./archiveNames";
import { fileNodesOf, pathAttr } from "./fileNodes";

const coverFolderName = "covers";

export interface RestorePlan {
  /** The pages with the new paths of their files. */
  pages: Page[];
  /** [staged file, new path], to move once the pages are in the table. */
  moves: [string, string][];
  /** References to archive names the archive lacks; they keep their names. */
  missingFiles: number;
}

function archiveCoverName(cover: string | null): string | null {
  const parsed = parsePageCover(cover);
  if (parsed?.type !== "image" || typeof parsed.path !== "string" || !parsed.path.startsWith(archiveAssetPrefix)) {
    return null;
  }
  return parsed.path;
}

/** Every archive name the pages refer to, each once. */
export function referencedArchiveNames(pages: readonly Page[]): string[] {
  const names = new Set<string>();
  for (const page of pages) {
    const document = parseJson(page.content);
    if (document !== undefined) {
      for (const node of fileNodesOf(document)) {
        const name = pathAttr(node.attrs, "filePath");
        if (name.startsWith(archiveAssetPrefix)) names.add(name);
      }
    }
    const cover = archiveCoverName(page.cover);
    if (cover !== null) names.add(cover);
  }
  return [...names];
}

/**
 * The checked pages with the paths their staged files will have. Output names
 * are fresh UUIDs in the page's folders (covers: the page id in "covers");
 * only the extension comes from the entry name. A reference whose entry was
 * not staged keeps its archive name and is counted.
 */
export async function planRestore(pages: readonly Page[], staged: Readonly<Record<string, string>>): Promise<RestorePlan> {
  const moves: [string, string][] = [];
  let missingFiles = 0;
  const stagedFile = (name: string): string | null => (Object.hasOwn(staged, name) ? (staged[name] as string) : null);
  let coverFolder: string | null = null;
  const restored: Page[] = [];
  for (const page of pages) {
    let content = page.content;
    const document = parseJson(content);
    if (document !== undefined) {
      for (const node of fileNodesOf(document)) {
        const name = pathAttr(node.attrs, "filePath");
        if (!name.startsWith(archiveAssetPrefix)) continue;
        const from = stagedFile(name);
        if (from === null) {
          missingFiles += 1;
          continue;
        }
        const path =
          node.kind === "image"
            ? await newPageImagePath(page.id, archiveExtension(name))
            : await newPageAttachmentPath(page.id, name);
        moves.push([from, path]);
        node.attrs["filePath"] = path;
        if (node.kind === "image") node.attrs["src"] = path;
      }
      content = JSON.stringify(document);
    }
    let cover = page.cover;
    const coverName = archiveCoverName(cover);
    const from = coverName === null ? null : stagedFile(coverName);
    if (coverName !== null && from === null) missingFiles += 1;
    if (coverName !== null && from !== null) {
      if (coverFolder === null) {
        coverFolder = await joinPath([await appDataFolder(), coverFolderName]);
        await makeFolder(coverFolder);
      }
      const path = await joinPath([coverFolder, `${page.id}.${archiveExtension(coverName)}`]);
      moves.push([from, path]);
      cover = JSON.stringify({ type: "image", path });
    }
    restored.push({ ...page, content, cover });
  }
  return { pages: restored, moves, missingFiles };
}
