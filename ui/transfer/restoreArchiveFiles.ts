import type JSZip from "jszip";
import { makeFolder, writeWholeFile } from "../media/hostFiles";
import { appDataFolder, joinPath } from "../media/hostPaths";
import { newPageAttachmentPath, newPageImagePath } from "../media/pageFolders";
import { parseJson } from "../common/documentNodes";
import { parsePageCover, type Page } from "../store";
import { archiveEntry, assetSizeCap, readEntry } from "./archiveEntries";
import { archiveAssetPrefix, archiveExtension } from "./archiveNames";
import { fileNodesOf, pathAttr } from "./fileNodes";

const coverFolderName = "covers";

/** The entry's bytes when the archive holds a file of that name; null leaves the reference as it is. */
async function entryBytes(zip: JSZip, name: string): Promise<Uint8Array | null> {
  const entry = archiveEntry(zip, name);
  return entry === null ? null : readEntry(entry, assetSizeCap);
}

async function restoreContent(zip: JSZip, pageId: string, content: string): Promise<string> {
  const document = parseJson(content);
  if (document === undefined) return content;
  for (const node of fileNodesOf(document)) {
    const name = pathAttr(node.attrs, "filePath");
    if (!name.startsWith(archiveAssetPrefix)) continue;
    const bytes = await entryBytes(zip, name);
    if (bytes === null) continue;
    // Output names are fresh UUIDs in the page's folders; only the extension comes from the entry name.
    const path =
      node.kind === "image"
        ? await newPageImagePath(pageId, archiveExtension(name))
        : await newPageAttachmentPath(pageId, name);
    await writeWholeFile(path, bytes);
    node.attrs["filePath"] = path;
    if (node.kind === "image") node.attrs["src"] = path;
  }
  return JSON.stringify(document);
}

interface PendingCover {
  index: number;
  name: string;
  bytes: Uint8Array;
}

/**
 * Writes the archive's files for the checked pages and returns the pages with
 * their new paths. Covers are written last, once every entry has inflated
 * within its cap: a cover file is named by its page id and so replaces the
 * cover of a present page with that id, which a restore that then fails must
 * not have done.
 */
export async function restorePageFiles(zip: JSZip, pages: readonly Page[]): Promise<Page[]> {
  const restored: Page[] = [];
  const covers: PendingCover[] = [];
  for (const page of pages) {
    const content = await restoreContent(zip, page.id, page.content);
    restored.push({ ...page, content });
    const cover = parsePageCover(page.cover);
    if (cover?.type !== "image" || typeof cover.path !== "string" || !cover.path.startsWith(archiveAssetPrefix)) continue;
    const bytes = await entryBytes(zip, cover.path);
    if (bytes !== null) covers.push({ index: restored.length - 1, name: cover.path, bytes });
  }
  if (covers.length > 0) {
    const folder = await joinPath([await appDataFolder(), coverFolderName]);
    await makeFolder(folder);
    for (const { index, name, bytes } of covers) {
      const page = restored[index] as Page;
      const path = await joinPath([folder, `${page.id}.${archiveExtension(name)}`]);
      await writeWholeFile(path, bytes);
      restored[index] = { ...page, cover: JSON.stringify({ type: "image", path }) };
    }
  }
  return restored;
}
