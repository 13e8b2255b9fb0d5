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

const exclamation = 0x21;
const star = 0x2a;
const openParen = 0x28;
const openBracket = 0x5b;
const closeBracket = 0x5d;
const pipe = 0x7c;
const closeParen = 0x29;
const backtick = 0x60;

// For every position of a line, where the next stop character of each kind
// stands (the line's length when none does): one table per kind, side by
// side in one array, read as `stops[kind * size + position]`.
const closeBracketStops = 0;
const closeParenStops = 1;
const pipeOrBracketStops = 2;
const starStops = 3;
const backtickStops = 4;
const stopKinds = 5;

// Lines are parsed one at a time and nothing keeps their tables, so the
// tables of ordinary lines share one buffer: a fresh one per line made most
// of a long file's garbage. A longer line gets its own, freed with it.
const sharedTableEntries = stopKinds * 64 * 1024;
let sharedTables: Int32Array | null = null;

function tableBuffer(entries: number): Int32Array {
  if (entries > sharedTableEntries) return new Int32Array(entries);
  sharedTables ??= new Int32Array(sharedTableEntries);
  return sharedTables;
}

/** The stop tables of a line, in one pass from its end. */
function stopTables(text: string): Int32Array {
  const size = text.length + 1;
  const stops = tableBuffer(size * stopKinds);
  let bracketAt = text.length;
  let parenAt = text.length;
  let pipeOrBracketAt = text.length;
  let starAt = text.length;
  let backtickAt = text.length;
  for (let index = text.length; index >= 0; index -= 1) {
    switch (text.charCodeAt(index)) {
      case closeBracket:
        bracketAt = index;
        pipeOrBracketAt = index;
        break;
      case pipe:
        pipeOrBracketAt = index;
        break;
      case closeParen:
        parenAt = index;
        break;
      case star:
        starAt = index;
        break;
      case backtick:
        backtickAt = index;
        break;
      default:
        break;
    }
    stops[closeBracketStops * size + index] = bracketAt;
    stops[closeParenStops * size + index] = parenAt;
    stops[pipeOrBracketStops * size + index] = pipeOrBracketAt;
    stops[starStops * size + index] = starAt;
    stops[backtickStops * size + index] = backtickAt;
  }
  return stops;
}

/** No form can start in a line without one of its opening characters. */
const formOpeners = /[![*`]/;

function isSafeLinkAddress(address: string): boolean {
  const lower = address.trim().toLowerCase();
  return linkSchemes.some((scheme) => lower.startsWith(scheme));
}

/** One line's text with its stop tables; the forms below read it through these, allocating nothing. */
interface Line {
  text: string;
  stops: Int32Array;
}

// Characters are compared as codes: reading one as a string makes a new
// string for every character outside Latin-1, so a long Chinese file
// would be read through as millions of short-lived strings.
const codeAt = (line: Line, index: number) => line.text.charCodeAt(index);
const blank = /\s/;
const isBlankAt = (line: Line, index: number) => index < line.text.length && blank.test(line.text.charAt(index));

function nextStop(line: Line, kind: number, index: number): number {
  const { length } = line.text;
  return index >= length ? length : (line.stops[kind * (length + 1) + index] as number);
}

/** The end of "](address)" whose "]" stands at `bracket`, or -1. */
function addressEnd(line: Line, bracket: number): number {
  if (codeAt(line, bracket) !== closeBracket || codeAt(line, bracket + 1) !== openParen) return -1;
  const paren = nextStop(line, closeParenStops, bracket + 2);
  return paren > bracket + 2 && paren < line.text.length ? paren + 1 : -1;
}

function matchAt(line: Line, start: number): Match | null {
  const { text } = line;
  const code = codeAt(line, start);
  if (code === exclamation && codeAt(line, start + 1) === openBracket) {
    const end = addressEnd(line, nextStop(line, closeBracketStops, start + 2));
    // Inline images are not made; the form stays as written.
    if (end !== -1) return { end, nodes: [textNode(text.slice(start, end))] };
  }
  if (code === openBracket && codeAt(line, start + 1) === openBracket) {
    const labelEnd = nextStop(line, pipeOrBracketStops, start + 2);
    if (codeAt(line, labelEnd) === pipe && labelEnd > start + 2) {
      const idEnd = nextStop(line, closeBracketStops, labelEnd + 1);
      if (idEnd > labelEnd + 1 && codeAt(line, idEnd + 1) === closeBracket) {
        const label = text.slice(start + 2, labelEnd);
        const pageId = text.slice(labelEnd + 1, idEnd);
        return { end: idEnd + 2, nodes: [textNode(label, [{ type: "pageLink", attrs: { pageId, label } }])] };
      }
    }
    const close = nextStop(line, closeBracketStops, start + 2);
    if (close > start + 2 && codeAt(line, close + 1) === closeBracket) {
      return { end: close + 2, nodes: [textNode(text.slice(start + 2, close))] };
    }
  }
  if (code === star) {
    if (codeAt(line, start + 1) === star) {
      const close = nextStop(line, starStops, start + 2);
      if (close > start + 2 && codeAt(line, close + 1) === star) {
        return { end: close + 2, nodes: [textNode(text.slice(start + 2, close), [{ type: "bold" }])] };
      }
    }
    // An asterisk with a blank on its inner side is text: "2 * 3 * 4" and
    // "rm *.tmp *.bak" stay as typed.
    const close = nextStop(line, starStops, start + 1);
    if (close > start + 1 && close < text.length && !isBlankAt(line, start + 1) && !isBlankAt(line, close - 1)) {
      return { end: close + 1, nodes: [textNode(text.slice(start + 1, close), [{ type: "italic" }])] };
    }
  }
  if (code === backtick) {
    const close = nextStop(line, backtickStops, start + 1);
    if (close > start + 1 && close < text.length) {
      return { end: close + 1, nodes: [textNode(text.slice(start + 1, close), [{ type: "code" }])] };
    }
  }
  if (code === openBracket) {
    const close = nextStop(line, closeBracketStops, start + 1);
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
  const line: Line = { text, stops: stopTables(text) };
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
