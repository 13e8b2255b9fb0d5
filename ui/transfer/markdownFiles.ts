// The file side of Markdown export and import, loaded on first use: the
// dialogs, reading and writing the Markdown file, and copying the local
// images and attachments an imported file refers to into the page's folder.
import { errorMessage, invoke } from "../host";
import { attachmentExtension } from "../media/fileExtensions";
import { copyFileTo } from "../media/hostFiles";
import { joinPath, normalizePath } from "../media/hostPaths";
import { newPageImagePath } from "../media/pageFolders";
import { isWebAddress } from "../media/webAddress";
import { fileNodesOf, pathAttr, type FileNode } from "./fileNodes";
import { markdownToDoc } from "./markdownBlocks";
import { hasContentBlock } from "./storedDoc";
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
  markdown: string;
  mdDir: string;
  filePath: string;
}

/** The chosen Markdown file's text and folder; null when nothing was chosen or it could not be read. */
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
    const markdown = (await readTextFile(filePath)).replace(/^\uFEFF/, "");
    const mdDir = await invoke<string>("plugin:path|dirname", { path: filePath });
    return { markdown, mdDir, filePath };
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
  content: string;
  missingAssets: number;
  /** Whether the document holds a content block, seen before it was written out: no second parse. */
  hasContent: boolean;
}

/**
 * References resolved at a time: each takes several host calls, and a long
 * file with hundreds of images would otherwise wait for them one by one.
 */
const referencesAtOnce = 16;

async function resolveFileNode(pageId: string, mdDir: string, node: FileNode): Promise<boolean> {
  const reference =
    node.kind === "image" ? pathAttr(node.attrs, "filePath") || pathAttr(node.attrs, "src") : pathAttr(node.attrs, "filePath");
  const resolved = await resolveAssetReference(pageId, mdDir, reference);
  node.attrs["filePath"] = resolved.path;
  if (node.kind === "image") node.attrs["src"] = resolved.path;
  else node.attrs["fileName"] = pathAttr(node.attrs, "fileName") || "附件";
  return resolved.missing;
}

/** The page document of the Markdown, its local images and attachments copied into the page's folder. */
export async function importMarkdownToContent(pageId: string, markdown: string, mdDir: string): Promise<ImportedMarkdownContent> {
  const document = markdownToDoc(markdown);
  const nodes = fileNodesOf(document);
  let missingAssets = 0;
  let next = 0;
  const resolveInTurn = async () => {
    while (next < nodes.length) {
      const node = nodes[next] as FileNode;
      next += 1;
      if (await resolveFileNode(pageId, mdDir, node)) missingAssets += 1;
    }
  };
  await Promise.all(Array.from({ length: Math.min(referencesAtOnce, nodes.length) }, resolveInTurn));
  return { content: JSON.stringify(document), missingAssets, hasContent: hasContentBlock(document) };
}
