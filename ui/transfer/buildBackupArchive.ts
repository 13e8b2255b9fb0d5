import JSZip from "jszip";
import { readWholeFile } from "../media/hostFiles";
import { parseJson } from "../common/documentNodes";
import { parsePageCover, type Page } from "../store";
import { archiveAssetName, backupFormatId, backupFormatVersion, backupManifestName, isLocalStoredPath } from "./archiveNames";
import { fileNodesOf, pathAttr } from "./fileNodes";

const compressionLevel = 6;

/**
 * Names every stored file once: the first time a path is met it is read and
 * given the next archive name; a path whose read fails keeps itself and is
 * tried again where it occurs next.
 */
class ArchiveFiles {
  readonly entries: [string, Uint8Array][] = [];
  private readonly names = new Map<string, string>();

  async nameFor(path: string): Promise<string> {
    const known = this.names.get(path);
    if (known !== undefined) return known;
    let bytes: ArrayBuffer;
    try {
      bytes = await readWholeFile(path);
    } catch {
      return path;
    }
    const name = archiveAssetName(this.entries.length, path);
    this.names.set(path, name);
    this.entries.push([name, new Uint8Array(bytes)]);
    return name;
  }
}

async function prepareContent(content: string, files: ArchiveFiles): Promise<string> {
  const document = parseJson(content);
  if (document === undefined) return content;
  for (const node of fileNodesOf(document)) {
    const path = pathAttr(node.attrs, "filePath");
    if (!isLocalStoredPath(path)) continue;
    const name = await files.nameFor(path);
    node.attrs["filePath"] = name;
    if (node.kind === "image") node.attrs["src"] = name;
  }
  return JSON.stringify(document);
}

async function prepareCover(cover: string | null, files: ArchiveFiles): Promise<string | null> {
  const parsed = parsePageCover(cover);
  if (parsed?.type !== "image" || typeof parsed.path !== "string" || !isLocalStoredPath(parsed.path)) return cover;
  return JSON.stringify({ type: "image", path: await files.nameFor(parsed.path) });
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

/** The backup archive of the pages: "manifest.json" first, then every stored file they point to. */
export async function buildBackupArchive(pages: readonly Page[]): Promise<Uint8Array> {
  const files = new ArchiveFiles();
  const prepared = [];
  for (const page of pages) {
    const content = await prepareContent(page.content, files);
    prepared.push(manifestPage(page, content, await prepareCover(page.cover, files)));
  }
  const manifest = { format: backupFormatId, version: backupFormatVersion, exportedAt: Date.now(), pages: prepared };
  const zip = new JSZip();
  zip.file(backupManifestName, JSON.stringify(manifest, null, 2));
  for (const [name, bytes] of files.entries) zip.file(name, bytes);
  return zip.generateAsync({ type: "uint8array", compression: "DEFLATE", compressionOptions: { level: compressionLevel } });
}
