// Markdown text read into a page document, line by line: each line is tried
// against the block rules in a fixed order and the first that matches takes
// it (and, for lists, quotes, fences and paragraphs, the lines that follow).
// Every test looks at a line once with patterns that cannot backtrack
// across the line, so a file costs time in proportion to its length. Lines
// are read ahead only as far as the block being read needs, and forgotten
// once it is made.
import type { JsonObject } from "../common/documentNodes";
import { lastPathComponent } from "../media/fileExtensions";
import { emptyDocJson } from "../store";
import { parseMarkdownInline } from "./markdownInline";
import { textLines } from "./markdownLines";

const fence = "```";
const fenceRun = /^`+/;
// Quotes inside quotes are read as blocks down to this depth, deeper ones as text.
const maxQuoteDepth = 16;
const maxHeadingLevel = 3;
const ruleLines = new Set(["---", "***", "___"]);
const headingPrefix = /^(#{1,6})\s+/;
const taskPrefix = /^[-*+]\s+\[([ xX])\]\s+/;
const bulletPrefix = /^[-*+]\s+/;
const orderedPrefix = /^\d+\.\s/;
// A destination is "(path)" or, when the path holds blanks or parentheses, "(<path>)".
const attachmentLine = /^\[📎([^\]]+)\]\((?:<([^>]+)>|([^)]+))\)$/;
const imageLine = /^!\[([^\]]*)\]\((?:<([^>]+)>|([^)]+))\)$/;
const imageTagStart = /^<img\s/i;
const srcAttribute = /(?:^|\s)src\s*=\s*(?:"([^"]+)"|'([^']+)')/i;
const altAttribute = /\balt\s*=\s*(?:"([^"]*)"|'([^']*)')/i;
const untitledImport = "导入的笔记";

const isBlank = (line: string) => line.trim() === "";

function paragraphNode(content: JsonObject[]): JsonObject {
  return content.length === 0 ? { type: "paragraph" } : { type: "paragraph", content };
}

const hardBreakMarker = "  ";

export function linesToParagraph(lines: readonly string[]): JsonObject {
  const content: JsonObject[] = [];
  for (let index = 0; index < lines.length; index += 1) {
    const line = lines[index] as string;
    if (index > 0) content.push({ type: "hardBreak" });
    // The two blanks that export writes before a line break are the break, not text.
    const broken = index < lines.length - 1 && line.endsWith(hardBreakMarker);
    for (const node of parseMarkdownInline(broken ? line.slice(0, -hardBreakMarker.length) : line)) content.push(node);
  }
  return paragraphNode(content);
}

/** The source of an HTML image tag at the start of the trimmed line, with the line's first alt text. */
function imageTag(trimmed: string): { src: string; alt: string } | null {
  if (!imageTagStart.test(trimmed)) return null;
  const close = trimmed.indexOf(">");
  if (close === -1) return null;
  const src = srcAttribute.exec(trimmed.slice(0, close));
  if (src === null) return null;
  const alt = altAttribute.exec(trimmed);
  return { src: src[1] ?? src[2] ?? "", alt: alt === null ? "" : (alt[1] ?? alt[2] ?? "") };
}

function imageNode(path: string, alt: string): JsonObject {
  return { type: "image", attrs: { alt, filePath: path, src: path } };
}

export function startsMarkdownBlock(line: string): boolean {
  if (isBlank(line)) return false;
  const trimmed = line.trim();
  return (
    line.startsWith(fence) ||
    ruleLines.has(trimmed) ||
    attachmentLine.test(trimmed) ||
    imageLine.test(trimmed) ||
    imageTagStart.test(trimmed) ||
    headingPrefix.test(trimmed) ||
    line.startsWith(">") ||
    taskPrefix.test(trimmed) ||
    bulletPrefix.test(trimmed) ||
    orderedPrefix.test(trimmed)
  );
}

/** Lines by their index, taken from a source as they are asked for, kept from the first not yet released. */
class LineWindow {
  private readonly lines: string[] = [];
  /** The index of `lines[0]`. */
  private first = 0;
  private ended = false;

  constructor(private readonly source: Iterator<string, void, undefined>) {}

  has(index: number): boolean {
    while (!this.ended && index >= this.first + this.lines.length) {
      const next = this.source.next();
      if (next.done === true) this.ended = true;
      else this.lines.push(next.value);
    }
    return index < this.first + this.lines.length;
  }

  at(index: number): string {
    return this.lines[index - this.first] as string;
  }

  slice(start: number, end: number): string[] {
    return this.lines.slice(start - this.first, end - this.first);
  }

  /** Forgets the lines before `index`: no block reads back past its own first line. */
  release(index: number): void {
    this.lines.splice(0, index - this.first);
    this.first = index;
  }
}

/** One list: the current line and the following lines of the same kind, each made an item. */
function takeList(
  lines: LineWindow,
  start: number,
  itemOf: (trimmed: string) => JsonObject | null,
): { items: JsonObject[]; next: number } {
  const items: JsonObject[] = [];
  let index = start;
  for (; lines.has(index); index += 1) {
    const item = itemOf(lines.at(index).trim());
    if (item === null) break;
    items.push(item);
  }
  return { items, next: index };
}

function taskItem(trimmed: string): JsonObject | null {
  const prefix = taskPrefix.exec(trimmed);
  if (prefix === null) return null;
  const checked = prefix[1] !== " ";
  return { type: "taskItem", attrs: { checked }, content: [linesToParagraph([trimmed.slice(prefix[0].length)])] };
}

function bulletItem(trimmed: string): JsonObject | null {
  if (taskPrefix.test(trimmed)) return null;
  const prefix = bulletPrefix.exec(trimmed);
  if (prefix === null) return null;
  return { type: "listItem", content: [linesToParagraph([trimmed.slice(prefix[0].length)])] };
}

function orderedItem(trimmed: string): JsonObject | null {
  const prefix = orderedPrefix.exec(trimmed);
  if (prefix === null) return null;
  return { type: "listItem", content: [linesToParagraph([trimmed.slice(prefix[0].length)])] };
}

const listKinds = [
  ["taskList", taskItem],
  ["bulletList", bulletItem],
  ["orderedList", orderedItem],
] as const;

function quoteLine(line: string): string {
  return line.slice(1).replace(/^\s/, "");
}

/**
 * The blocks of a quote's lines (their ">" taken off). Lines that open no
 * block, blank ones included, run together into paragraphs, as the lines of
 * a quote always have.
 */
function quoteBlocks(lines: readonly string[], depth: number): JsonObject[] {
  if (depth > maxQuoteDepth) return [linesToParagraph(lines)];
  const indexed = new LineWindow(lines.values());
  const blocks: JsonObject[] = [];
  let paragraph: string[] = [];
  const endParagraph = () => {
    if (paragraph.length > 0) blocks.push(linesToParagraph(paragraph));
    paragraph = [];
  };
  for (let index = 0; indexed.has(index);) {
    const line = indexed.at(index);
    if (!startsMarkdownBlock(line)) {
      paragraph.push(line);
      index += 1;
      continue;
    }
    endParagraph();
    const { block, next } = readBlock(indexed, index, depth);
    if (block !== null) blocks.push(block);
    index = next;
  }
  endParagraph();
  return blocks;
}

function readBlock(lines: LineWindow, start: number, depth: number): { block: JsonObject | null; next: number } {
  const line = lines.at(start);
  const trimmed = line.trim();
  if (trimmed === "") return { block: null, next: start + 1 };

  if (line.startsWith(fence)) {
    // Only a run of at least as many backticks closes the fence, so code may hold shorter runs.
    const closing = (fenceRun.exec(line) as RegExpExecArray)[0];
    const language = line.slice(closing.length).trim();
    let end = start + 1;
    while (lines.has(end) && !lines.at(end).startsWith(closing)) end += 1;
    const code = lines.slice(start + 1, end).join("\n");
    const block: JsonObject = { type: "codeBlock" };
    if (language !== "") block["attrs"] = { language };
    if (code !== "") block["content"] = [{ type: "text", text: code }];
    return { block, next: end + 1 };
  }
  if (ruleLines.has(trimmed)) return { block: { type: "horizontalRule" }, next: start + 1 };

  const tag = imageTag(trimmed);
  if (tag !== null) return { block: imageNode(tag.src, tag.alt), next: start + 1 };

  const attachment = attachmentLine.exec(trimmed);
  if (attachment !== null) {
    const fileName = (attachment[1] as string).trim();
    const filePath = (attachment[2] ?? attachment[3]) as string;
    return { block: { type: "fileAttachment", attrs: { fileName, filePath, mimeType: "", fileSize: 0 } }, next: start + 1 };
  }
  const image = imageLine.exec(trimmed);
  if (image !== null) return { block: imageNode((image[2] ?? image[3]) as string, image[1] as string), next: start + 1 };

  const heading = headingPrefix.exec(trimmed);
  if (heading !== null) {
    const level = Math.min(maxHeadingLevel, (heading[1] as string).length);
    const content = parseMarkdownInline(trimmed.slice(heading[0].length));
    const block: JsonObject = { type: "heading", attrs: { level } };
    if (content.length > 0) block["content"] = content;
    return { block, next: start + 1 };
  }

  if (line.startsWith(">")) {
    const content: JsonObject[] = [];
    let index = start;
    while (lines.has(index) && lines.at(index).startsWith(">")) {
      const run: string[] = [];
      while (lines.has(index) && lines.at(index).startsWith(">")) {
        run.push(quoteLine(lines.at(index)));
        index += 1;
      }
      for (const block of quoteBlocks(run, depth + 1)) content.push(block);
      let after = index;
      while (lines.has(after) && isBlank(lines.at(after))) after += 1;
      if (lines.has(after) && lines.at(after).startsWith(">")) index = after;
    }
    if (content.length === 0) content.push(paragraphNode([]));
    return { block: { type: "blockquote", content }, next: index };
  }

  // Every task line is a bullet line too; a line that is neither starts no list.
  if (bulletPrefix.test(trimmed) || orderedPrefix.test(trimmed)) {
    for (const [type, itemOf] of listKinds) {
      const list = takeList(lines, start, itemOf);
      if (list.items.length > 0) return { block: { type, content: list.items }, next: list.next };
    }
  }

  let end = start + 1;
  while (lines.has(end) && !isBlank(lines.at(end)) && !startsMarkdownBlock(lines.at(end))) end += 1;
  return { block: linesToParagraph(lines.slice(start, end)), next: end };
}

/** The blocks of Markdown lines in order, one at a time; a leading "# " line is the title, not body. */
export function* markdownBlocks(source: Iterable<string>): Generator<JsonObject, void, undefined> {
  const lines = new LineWindow(source[Symbol.iterator]());
  let index = 0;
  if (lines.has(0) && lines.at(0).startsWith("# ")) {
    index = 1;
    while (lines.has(index) && isBlank(lines.at(index))) index += 1;
  }
  while (lines.has(index)) {
    const { block, next } = readBlock(lines, index, 0);
    index = next;
    lines.release(index);
    if (block !== null) yield block;
  }
}

// The compact JSON of a document is that of its blocks between these, so a
// long document is written out block by block, never held whole.
export const docJsonOpening = '{"type":"doc","content":[';
export const docJsonClosing = "]}";

/** The page document of a Markdown text, as compact JSON. */
export function markdownToDocJson(text: string): string {
  const blocks: string[] = [];
  for (const block of markdownBlocks(textLines([text]))) blocks.push(JSON.stringify(block));
  return blocks.length === 0 ? emptyDocJson : docJsonOpening + blocks.join(",") + docJsonClosing;
}

/** The title of a file's first line when it is a "# " line, else the empty text. */
export function markdownTitle(text: string): string {
  // Only the first line is looked at; the carriage return of a CRLF is a blank that trimming takes off.
  const lineEnd = text.indexOf("\n");
  const first = (lineEnd === -1 ? text : text.slice(0, lineEnd)).trim();
  return first.startsWith("# ") ? first.slice(2).trim() : "";
}

export function titleFromMarkdownFilePath(path: string): string {
  return lastPathComponent(path).replace(/\.(md|markdown|txt)$/i, "").trim() || untitledImport;
}
