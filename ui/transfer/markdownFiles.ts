// The file side of Markdown export and import, loaded on first use: the
// dialogs, reading and writing the Markdown file, and copying the local
// images and attachments an imported file refers to into the page's folder.
import type { JsonObject } from "../common/documentNodes";
import { errorMessage, invoke } from "../host";
import { attachmentExtension } from "../media/fileExtensions";
import { copyFileTo, readWholeFile } from "../media/hostFiles";
import { joinPath, normalizePath } from "../media/hostPaths";
import { newPageImagePath } from "../media/pageFolders";
import { isWebAddress } from "../media/webAddress";
import { emptyDocJson } from "../store";
import { fileNodesOf, pathAttr, type FileNode } from "./fileNodes";
import { JsonPieceWriter } from "./jsonPieces";
import { docJsonClosing, docJsonOpening, markdownBlocks } from "./markdownBlocks";
import { markdownFileLines } from "./markdownLines";
import { isContentBlock } from "./storedDoc";
import { chooseOneFile, chooseSavePath, showMessage } from "./transferDialogs";

const byteOrderMark = "\uFEFF";

export interface SaveTextResult {
  ok: boolean;
  cancelled?: boolean;
  path?: string;
  bytes?: number;
}

async function writeTextFile(path: string, text: string): Promise<void> {
  await invoke<null>("plugin:fs|write_text_file", new TextEncoder().encode(text), {
    headers: { path: encodeURIComponent(path), options: JSON.stringify({}) },
  });
}

/** The file's text as UTF-8; the host drops a leading byte-order mark. */
function readTextFile(path: string): Promise<string> {
  return invoke<string>("plugin:fs|read_text_file", { path });
}

/** Saves the text, with a byte-order mark, where the user chooses, and checks what reached the disk. */
export async function saveTextWithDialog(defaultName: string, text: string): Promise<SaveTextResult> {
  const path = await chooseSavePath("导出 Markdown", defaultName, [{ name: "Markdown", extensions: ["md", "markdown"] }]);
  if (path === null) return { ok: false, cancelled: true };
  const marked = text.startsWith(byteOrderMark) ? text : byteOrderMark + text;
  try {
    await writeTextFile(path, marked);
  } catch (error) {
    console.error("saveTextWithDialog failed", error);
    await showMessage(`无法写入文件：${errorMessage(error)}`, "导出失败", "error");
    return { ok: false };
  }
  let bytes = marked.length;
  let readBack: string | null = null;
  try {
    readBack = await readTextFile(path);
  } catch {
    // The file is written; only the check is lost.
  }
  if (readBack !== null) {
    bytes = new TextEncoder().encode(readBack).byteLength;
    if (readBack.replace(/^\uFEFF/, "").trim() === "") {
      await showMessage(`文件已创建但内容为空：\n${path}`, "导出异常", "error");
      return { ok: false };
    }
  }
  return { ok: true, path, bytes };
}

/**
 * Larger files are refused before they are read: their text, the page made
 * of it and the editor showing it would each take several times the file.
 */
const maxMarkdownBytes = 64 * 1024 * 1024;

function megabytes(bytes: number): string {
  return (bytes / (1024 * 1024)).toFixed(1);
}

export interface PickedMarkdownFile {
  /** The file as it is on the disk, UTF-8; its text is decoded as it is converted. */
  bytes: Uint8Array;
  mdDir: string;
  filePath: string;
}

/** The chosen Markdown file's bytes and folder; null when nothing was chosen or it could not be read. */
export async function pickMarkdownFile(): Promise<PickedMarkdownFile | null> {
  const filePath = await chooseOneFile("选择 Markdown 文件", [
    { name: "Markdown / 文本", extensions: ["md", "markdown", "txt"] },
  ]);
  if (filePath === null) return null;
  try {
    const { size } = await invoke<{ size: number }>("plugin:fs|stat", { path: filePath });
    if (size > maxMarkdownBytes) {
      await showMessage(`无法读取文件：文件有 ${megabytes(size)} MB，超过 Markdown 导入的上限 64 MB。`, "导入失败", "error");
      return null;
    }
    const bytes = new Uint8Array(await readWholeFile(filePath));
    const mdDir = await invoke<string>("plugin:path|dirname", { path: filePath });
    return { bytes, mdDir, filePath };
  } catch (error) {
    console.error("pickMarkdownFile failed", error);
    await showMessage(`无法读取文件：${errorMessage(error)}`, "导入失败", "error");
    return null;
  }
}

export interface ResolvedAssetReference {
  path: string;
  missing: boolean;
}

const fileScheme = /^file:\/\//i;
const driveLetter = /^[A-Za-z]:[\\/]/;

/**
 * The reference as a path: angle brackets and a file: scheme taken off,
 * percent escapes decoded. "file:///home/a.png" keeps its leading slash;
 * only a slash before a drive letter ("file:///C:/a.png") goes.
 */
export function cleanReference(reference: string): string {
  let cleaned = reference.trim();
  if (cleaned.startsWith("<") && cleaned.endsWith(">")) cleaned = cleaned.slice(1, -1).trim();
  if (fileScheme.test(cleaned)) {
    cleaned = cleaned.slice("file://".length);
    if (/^\/[A-Za-z]:/.test(cleaned)) cleaned = cleaned.slice(1);
  }
  try {
    return decodeURIComponent(cleaned);
  } catch {
    return cleaned;
  }
}

/**
 * Where a reference may name a file, in order of preference. A relative
 * reference is looked for in the Markdown file's folder only: the host's
 * working directory has nothing to do with the file being imported.
 */
async function candidatePaths(mdDir: string, cleaned: string): Promise<string[]> {
  const slashed = cleaned.replace(/\\/g, "/");
  const isAbsolute = invoke<boolean>("plugin:path|is_absolute", { path: cleaned });
  // The same segments join to the same path: each distinct join is asked for once, all at once.
  const relative: string[] = [];
  const addRelative = (segment: string) => {
    if (!relative.includes(segment)) relative.push(segment);
  };
  if (slashed.startsWith("./")) addRelative(slashed.slice(2));
  if (!driveLetter.test(cleaned) && !cleaned.startsWith("\\\\")) {
    addRelative(cleaned);
    addRelative(slashed.replace(/^\.\//, ""));
  }
  const joined = await Promise.all(relative.map((segment) => joinPath([mdDir, segment])));
  const raw = (await isAbsolute) ? [cleaned, ...joined] : joined;
  const normals = await Promise.all(raw.map((path) => normalizePath(path)));
  return normals.filter((normal, index) => normals.indexOf(normal) === index);
}

async function fileExists(path: string): Promise<boolean> {
  try {
    return await invoke<boolean>("plugin:fs|exists", { path });
  } catch {
    return false;
  }
}

/** A copy in the page's image folder; null when it cannot be made (a device or FIFO is refused by the host). */
async function copyIntoPage(pageId: string, source: string): Promise<string | null> {
  try {
    const destination = await newPageImagePath(pageId, attachmentExtension(source.replace(/\\/g, "/")));
    await copyFileTo(source, destination);
    return destination;
  } catch {
    return null;
  }
}

export async function resolveAssetReference(pageId: string, mdDir: string, reference: string): Promise<ResolvedAssetReference> {
  if (reference.trim() === "") return { path: "", missing: false };
  const cleaned = cleanReference(reference);
  if (isWebAddress(reference.trim())) return { path: cleaned, missing: false };
  if (cleaned !== "") {
    for (const candidate of await candidatePaths(mdDir, cleaned)) {
      if (!(await fileExists(candidate))) continue;
      const copy = await copyIntoPage(pageId, candidate);
      if (copy !== null) return { path: copy, missing: false };
    }
  }
  return { path: cleaned, missing: true };
}

export interface ImportedMarkdownContent {
  missingAssets: number;
  /** Whether the document holds a content block, seen as it was written out: no second parse. */
  hasContent: boolean;
}

/**
 * References resolved at a time: each takes several host calls, and a long
 * file with hundreds of images would otherwise wait for them one by one.
 */
const referencesAtOnce = 16;
// Blocks wait in a group until their references are resolved; a group ends
// at this many references or blocks, and the next groups are converted
// while the host resolves one, so only a small part of a long document is
// ever held as objects.
const referencesPerGroup = 64;
const blocksPerGroup = 1024;
const groupsAhead = 2;
/** Bytes of the document's JSON text handed over at a time, and how many may be on their way. */
const pieceBytes = 1024 * 1024;
const piecesAhead = 2;

async function resolveFileNode(pageId: string, mdDir: string, node: FileNode): Promise<boolean> {
  const reference =
    node.kind === "image" ? pathAttr(node.attrs, "filePath") || pathAttr(node.attrs, "src") : pathAttr(node.attrs, "filePath");
  const resolved = await resolveAssetReference(pageId, mdDir, reference);
  node.attrs["filePath"] = resolved.path;
  if (node.kind === "image") node.attrs["src"] = resolved.path;
  else node.attrs["fileName"] = pathAttr(node.attrs, "fileName") || "附件";
  return resolved.missing;
}

/** Resolves the nodes, `referencesAtOnce` at a time; answers how many were missing. */
async function resolveFileNodes(pageId: string, mdDir: string, nodes: readonly FileNode[]): Promise<number> {
  let missing = 0;
  let next = 0;
  const resolveInTurn = async () => {
    while (next < nodes.length) {
      const node = nodes[next] as FileNode;
      next += 1;
      if (await resolveFileNode(pageId, mdDir, node)) missing += 1;
    }
  };
  await Promise.all(Array.from({ length: Math.min(referencesAtOnce, nodes.length) }, resolveInTurn));
  return missing;
}

/** Calls in order of their start, at most `ahead` of them unsettled; `drain` waits for the rest. */
function boundedCalls<T>(ahead: number, call: (value: T) => Promise<void>) {
  const unsettled: Promise<void>[] = [];
  return {
    async start(value: T): Promise<void> {
      const running = call(value);
      // A failure surfaces when its turn is awaited; until then it is not unhandled.
      running.catch(() => {});
      unsettled.push(running);
      if (unsettled.length > ahead) await unsettled.shift();
    },
    async drain(): Promise<void> {
      while (unsettled.length > 0) await unsettled.shift();
    },
  };
}

interface BlockGroup {
  blocks: JsonObject[];
  missing: Promise<number>;
}

/**
 * The page document of the Markdown file's bytes, its local images and
 * attachments copied into the page's folder, handed to `write` as its JSON
 * text in pieces of UTF-8, in order: joined they are the document's compact
 * JSON. A piece may be handed over before the one before it has settled, and
 * its bytes are written over once its write has settled. The document is
 * converted and written a group of blocks at a time, so neither it nor its
 * text is ever held whole.
 */
export async function importMarkdownToContent(
  pageId: string,
  markdownBytes: Uint8Array,
  mdDir: string,
  write: (piece: Uint8Array) => Promise<void>,
): Promise<ImportedMarkdownContent> {
  const pieces = new JsonPieceWriter(pieceBytes);
  const writes = boundedCalls(piecesAhead, async (piece: Uint8Array) => {
    await write(piece);
    pieces.recycle(piece);
  });
  let missingAssets = 0;
  let written = 0;
  const writeFull = async () => {
    for (const piece of pieces.full.splice(0)) await writes.start(piece);
  };
  const groups: BlockGroup[] = [];
  const writeGroup = async ({ blocks, missing }: BlockGroup) => {
    missingAssets += await missing;
    for (const block of blocks) {
      pieces.ascii(written === 0 ? docJsonOpening : ",");
      pieces.value(block);
      written += 1;
    }
    await writeFull();
  };

  let hasContent = false;
  let blocks: JsonObject[] = [];
  let nodes: FileNode[] = [];
  const endGroup = () => {
    const missing = resolveFileNodes(pageId, mdDir, nodes);
    missing.catch(() => {});
    groups.push({ blocks, missing });
    blocks = [];
    nodes = [];
  };
  for (const block of markdownBlocks(markdownFileLines(markdownBytes))) {
    hasContent ||= isContentBlock(block);
    blocks.push(block);
    for (const node of fileNodesOf(block)) nodes.push(node);
    if (nodes.length < referencesPerGroup && blocks.length < blocksPerGroup) continue;
    endGroup();
    if (groups.length > groupsAhead) await writeGroup(groups.shift() as BlockGroup);
  }
  endGroup();
  for (const group of groups.splice(0)) await writeGroup(group);
  pieces.ascii(written === 0 ? emptyDocJson : docJsonClosing);
  pieces.end();
  await writeFull();
  await writes.drain();
  return { missingAssets, hasContent };
}
