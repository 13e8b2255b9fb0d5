// The inline forms of one Markdown line. Each form is a fixed opening, a run
// without one stop character, and a fixed closing, so whether a form starts
// at a position is decided by where the next stop character lies. Those
// positions are computed once per line, which keeps the scan linear in the
// line's length: a line of 200 000 "[" costs no more than a line of text.
import type { JsonObject } from "../common/documentNodes";

type Match = { end: number; nodes: JsonObject[] };

const linkSchemes = ["http://", "https://", "mailto:"];

function textNode(text: string, marks?: JsonObject[]): JsonObject {
  return marks === undefined ? { type: "text", text } : { type: "text", marks, text };
}

interface StopTables {
  closeBracket: Int32Array;
  closeParen: Int32Array;
  pipeOrBracket: Int32Array;
  star: Int32Array;
  backtick: Int32Array;
}

// Lines are parsed one at a time and nothing keeps their tables, so the
// tables of ordinary lines share one buffer: a fresh one per line made most
// of a long file's garbage. A longer line gets its own, freed with it.
const sharedTableEntries = 5 * 64 * 1024;
let sharedTables: Int32Array | null = null;

function tableBuffer(entries: number): Int32Array {
  if (entries > sharedTableEntries) return new Int32Array(entries);
  sharedTables ??= new Int32Array(sharedTableEntries);
  return sharedTables;
}

/** For every position, where the next stop character of each kind stands (the length when none does); one pass. */
function stopTables(text: string): StopTables {
  const size = text.length + 1;
  const buffer = tableBuffer(size * 5);
  const tables = {
    closeBracket: buffer.subarray(0, size),
    closeParen: buffer.subarray(size, 2 * size),
    pipeOrBracket: buffer.subarray(2 * size, 3 * size),
    star: buffer.subarray(3 * size, 4 * size),
    backtick: buffer.subarray(4 * size, 5 * size),
  };
  let bracket = text.length;
  let paren = text.length;
  let pipeOrBracket = text.length;
  let star = text.length;
  let backtick = text.length;
  for (let index = text.length; index >= 0; index -= 1) {
    switch (text.charCodeAt(index)) {
      case 0x5d: // ]
        bracket = index;
        pipeOrBracket = index;
        break;
      case 0x7c: // |
        pipeOrBracket = index;
        break;
      case 0x29: // )
        paren = index;
        break;
      case 0x2a: // *
        star = index;
        break;
      case 0x60: // `
        backtick = index;
        break;
      default:
        break;
    }
    tables.closeBracket[index] = bracket;
    tables.closeParen[index] = paren;
    tables.pipeOrBracket[index] = pipeOrBracket;
    tables.star[index] = star;
    tables.backtick[index] = backtick;
  }
  return tables;
}

const blank = /\s/;

/** No form can start in a line without one of its opening characters. */
const formOpeners = /[![*`]/;

function isSafeLinkAddress(address: string): boolean {
  const lower = address.trim().toLowerCase();
  return linkSchemes.some((scheme) => lower.startsWith(scheme));
}

/** One line's text with its stop tables; the forms below read it through these, allocating nothing. */
interface Line {
  text: string;
  tables: StopTables;
}

const charAt = (line: Line, index: number) => line.text[index];
const isBlankAt = (line: Line, index: number) => blank.test(line.text[index] ?? "");

function nextStop(line: Line, table: Int32Array, index: number): number {
  return index >= line.text.length ? line.text.length : (table[index] as number);
}

/** The end of "](address)" whose "]" stands at `bracket`, or -1. */
function addressEnd(line: Line, bracket: number): number {
  if (charAt(line, bracket) !== "]" || charAt(line, bracket + 1) !== "(") return -1;
  const paren = nextStop(line, line.tables.closeParen, bracket + 2);
  return paren > bracket + 2 && paren < line.text.length ? paren + 1 : -1;
}

function matchAt(line: Line, start: number): Match | null {
  const { text, tables } = line;
  const char = charAt(line, start);
  if (char === "!" && charAt(line, start + 1) === "[") {
    const end = addressEnd(line, nextStop(line, tables.closeBracket, start + 2));
    // Inline images are not made; the form stays as written.
    if (end !== -1) return { end, nodes: [textNode(text.slice(start, end))] };
  }
  if (char === "[" && charAt(line, start + 1) === "[") {
    const labelEnd = nextStop(line, tables.pipeOrBracket, start + 2);
    if (charAt(line, labelEnd) === "|" && labelEnd > start + 2) {
      const idEnd = nextStop(line, tables.closeBracket, labelEnd + 1);
      if (idEnd > labelEnd + 1 && charAt(line, idEnd + 1) === "]") {
        const label = text.slice(start + 2, labelEnd);
        const pageId = text.slice(labelEnd + 1, idEnd);
        return { end: idEnd + 2, nodes: [textNode(label, [{ type: "pageLink", attrs: { pageId, label } }])] };
      }
    }
    const close = nextStop(line, tables.closeBracket, start + 2);
    if (close > start + 2 && charAt(line, close + 1) === "]") {
      return { end: close + 2, nodes: [textNode(text.slice(start + 2, close))] };
    }
  }
  if (char === "*") {
    if (charAt(line, start + 1) === "*") {
      const close = nextStop(line, tables.star, start + 2);
      if (close > start + 2 && charAt(line, close + 1) === "*") {
        return { end: close + 2, nodes: [textNode(text.slice(start + 2, close), [{ type: "bold" }])] };
      }
    }
    // An asterisk with a blank on its inner side is text: "2 * 3 * 4" and
    // "rm *.tmp *.bak" stay as typed.
    const close = nextStop(line, tables.star, start + 1);
    if (close > start + 1 && close < text.length && !isBlankAt(line, start + 1) && !isBlankAt(line, close - 1)) {
      return { end: close + 1, nodes: [textNode(text.slice(start + 1, close), [{ type: "italic" }])] };
    }
  }
  if (char === "`") {
    const close = nextStop(line, tables.backtick, start + 1);
    if (close > start + 1 && close < text.length) {
      return { end: close + 1, nodes: [textNode(text.slice(start + 1, close), [{ type: "code" }])] };
    }
  }
  if (char === "[") {
    const close = nextStop(line, tables.closeBracket, start + 1);
    const end = close > start + 1 ? addressEnd(line, close) : -1;
    if (end !== -1) {
      const label = text.slice(start + 1, close);
      const href = text.slice(close + 2, end - 1);
      // Only web and mail addresses become links; anything else (javascript:, file:) stays text.
      if (!isSafeLinkAddress(href)) return { end, nodes: [textNode(text.slice(start, end))] };
      const link = { type: "link", attrs: { href, target: "_blank", rel: "noopener noreferrer" } };
      return { end, nodes: [textNode(label, [link])] };
    }
  }
  return null;
}

export function parseMarkdownInline(text: string): JsonObject[] {
  if (text === "") return [];
  if (!formOpeners.test(text)) return [textNode(text)];
  const line: Line = { text, tables: stopTables(text) };
  const nodes: JsonObject[] = [];
  let plainStart = 0;
  for (let index = 0; index < text.length;) {
    const match = matchAt(line, index);
    if (match === null) {
      index += 1;
      continue;
    }
    if (index > plainStart) nodes.push(textNode(text.slice(plainStart, index)));
    for (const node of match.nodes) nodes.push(node);
    index = match.end;
    plainStart = index;
  }
  if (text.length > plainStart) nodes.push(textNode(text.slice(plainStart)));
  return mergePlainText(nodes);
}

/** Adjacent unmarked text nodes (a form left as text beside plain text) become one, each run joined once. */
function mergePlainText(nodes: JsonObject[]): JsonObject[] {
  const merged: JsonObject[] = [];
  let run: string[] = [];
  const endRun = () => {
    if (run.length > 0) merged.push(textNode(run.join("")));
    run = [];
  };
  for (const node of nodes) {
    if (node["marks"] === undefined) {
      run.push(String(node["text"]));
    } else {
      endRun();
      merged.push(node);
    }
  }
  endRun();
  return merged;
}
