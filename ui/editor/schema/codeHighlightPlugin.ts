// Syntax highlighting of code blocks: inline decorations carrying
// highlight.js class names. A change highlights again only the text blocks
// it touches, so typing costs the same on a page of five code blocks or five
// thousand. A page opens with the code near its start highlighted; the rest
// follows in small slices after the first frames, so a long page shows
// without waiting for every block.
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { Plugin, PluginKey, type EditorState, type Transaction } from "@tiptap/pm/state";
import { Decoration, DecorationSet, type EditorView } from "@tiptap/pm/view";

/** The tree lowlight answers with (hast), as far as it is read here. */
interface HighlightTree {
  type: string;
  value?: string;
  children?: HighlightTree[];
  properties?: Record<string, unknown>;
}

export interface CodeHighlighter {
  highlight(language: string, value: string): HighlightTree;
  highlightAuto(value: string): HighlightTree;
  registered(aliasOrName: string): boolean;
}

export interface CodeHighlightOptions {
  /** The node type name of the code block. */
  name: string;
  highlighter: CodeHighlighter;
  defaultLanguage: string;
}

/** Code blocks that start within this many positions are highlighted before the first paint. */
export const firstScreenSpan = 12_000;
/** Characters of code one later slice highlights (at least one block). */
const sliceCodeCharacters = 12_000;
/** A change spanning more than this is highlighted in slices, like an opened page. */
const largeChangeSpan = 12_000;

interface Token {
  from: number;
  to: number;
  className: string;
}

interface HighlightState {
  decorations: DecorationSet;
  /** Every text block that starts before this position is highlighted as it stands. */
  done: number;
}

const highlightKey = new PluginKey<HighlightState>("codeHighlight");
const sliceMeta = "highlightSlice";

function collectTokens(tree: HighlightTree, classes: string[], at: { offset: number }, into: Token[]): void {
  if (tree.children === undefined) {
    const length = tree.value?.length ?? 0;
    if (length > 0 && classes.length > 0) into.push({ from: at.offset, to: at.offset + length, className: classes.join(" ") });
    at.offset += length;
    return;
  }
  const own = tree.properties?.["className"];
  const inner = Array.isArray(own) ? [...classes, ...own.map(String)] : classes;
  for (const child of tree.children) collectTokens(child, inner, at, into);
}

/** Tokens of a code block, offsets from the start of its text; kept per node, which never changes. */
function tokenizer(options: CodeHighlightOptions): (node: ProseMirrorNode) => Token[] {
  const known = new WeakMap<ProseMirrorNode, Token[]>();
  return (node) => {
    const cached = known.get(node);
    if (cached !== undefined) return cached;
    const language = (node.attrs["language"] as string | null | undefined) || options.defaultLanguage;
    const text = node.textContent;
    const tree = options.highlighter.registered(language)
      ? options.highlighter.highlight(language, text)
      : options.highlighter.highlightAuto(text);
    const tokens: Token[] = [];
    collectTokens(tree, [], { offset: 0 }, tokens);
    known.set(node, tokens);
    return tokens;
  };
}

interface Budget {
  /** Text blocks from this position on are left for later. */
  until: number;
  /** Stop once this many characters of code have been highlighted. */
  codeCharacters: number;
}

/**
 * Highlights the text blocks from `from` on in document order until the
 * budget is spent: the old decorations of each block go, code blocks get
 * new ones. Answers the new set and the start of the first block left.
 */
function highlightFrom(
  doc: ProseMirrorNode,
  decorations: DecorationSet,
  from: number,
  budget: Budget,
  tokensOf: (node: ProseMirrorNode) => Token[],
  name: string,
): HighlightState {
  const end = Math.min(doc.content.size, budget.until);
  const stale: Decoration[] = [];
  const fresh: Decoration[] = [];
  let done = end;
  let spent = 0;
  let stopped = false;
  doc.nodesBetween(from, end, (node, pos) => {
    if (stopped) return false;
    if (!node.isTextblock) return true;
    if (spent >= budget.codeCharacters) {
      stopped = true;
      done = pos;
      return false;
    }
    stale.push(...decorations.find(pos + 1, pos + node.nodeSize - 1));
    if (node.type.name === name) {
      for (const token of tokensOf(node)) fresh.push(Decoration.inline(pos + 1 + token.from, pos + 1 + token.to, { class: token.className }));
      spent += Math.max(1, node.content.size);
    }
    return false;
  });
  return { decorations: decorations.remove(stale).add(doc, fresh), done };
}

/** The part of the new document that a transaction changed, or null when it changed nothing. */
function changedRange(tr: Transaction, before: ProseMirrorNode): { from: number; to: number } | null {
  let from = Number.POSITIVE_INFINITY;
  let to = Number.NEGATIVE_INFINITY;
  // Replaced ranges: the decorations there are gone or moved.
  tr.mapping.maps.forEach((map, index) => {
    map.forEach((_oldStart, _oldEnd, newStart, newEnd) => {
      const rest = tr.mapping.slice(index + 1);
      from = Math.min(from, rest.map(newStart, -1));
      to = Math.max(to, rest.map(newEnd, 1));
    });
  });
  // Changes that move nothing, such as a new language attribute.
  const start = before.content.findDiffStart(tr.doc.content);
  if (start !== null) {
    const end = before.content.findDiffEnd(tr.doc.content);
    from = Math.min(from, start);
    to = Math.max(to, start, end?.b ?? start);
  }
  return from > to ? null : { from, to };
}

function applyChange(
  tr: Transaction,
  value: HighlightState,
  before: EditorState,
  tokensOf: (node: ProseMirrorNode) => Token[],
  name: string,
): HighlightState {
  const decorations = value.decorations.map(tr.mapping, tr.doc);
  const done = Math.min(tr.mapping.map(value.done, -1), tr.doc.content.size);
  const changed = changedRange(tr, before.doc);
  if (changed === null) return { decorations, done };
  const from = Math.max(0, changed.from - 1);
  const to = Math.min(tr.doc.content.size, changed.to + 1);
  if (to - from > largeChangeSpan) {
    // A new body or a large paste: the slices take it from here.
    return { decorations, done: Math.min(done, from) };
  }
  if (from >= done) return { decorations, done };
  const touched = highlightFrom(tr.doc, decorations, from, { until: to, codeCharacters: Number.POSITIVE_INFINITY }, tokensOf, name);
  return { decorations: touched.decorations, done };
}

/** Runs the later slices, one after each painted frame, while the view is not composing text. */
function sliceRunner(view: EditorView) {
  let frame = 0;
  let timer: ReturnType<typeof setTimeout> | null = null;
  const pending = () => {
    const state = highlightKey.getState(view.state);
    return state !== undefined && state.done < view.state.doc.content.size;
  };
  const schedule = () => {
    if (frame !== 0 || timer !== null || !pending()) return;
    frame = requestAnimationFrame(() => {
      frame = 0;
      timer = setTimeout(() => {
        timer = null;
        if (view.isDestroyed || !pending()) return;
        if (view.composing) schedule();
        else view.dispatch(view.state.tr.setMeta(highlightKey, sliceMeta).setMeta("addToHistory", false));
      }, 0);
    });
  };
  schedule();
  return {
    update: schedule,
    destroy: () => {
      cancelAnimationFrame(frame);
      if (timer !== null) clearTimeout(timer);
    },
  };
}

export function codeHighlightPlugin(options: CodeHighlightOptions): Plugin<HighlightState> {
  const tokensOf = tokenizer(options);
  const { name } = options;
  return new Plugin<HighlightState>({
    key: highlightKey,
    state: {
      init: (_config, { doc }) =>
        highlightFrom(doc, DecorationSet.empty, 0, { until: firstScreenSpan, codeCharacters: Number.POSITIVE_INFINITY }, tokensOf, name),
      apply: (tr, value, before) => {
        const next = tr.docChanged ? applyChange(tr, value, before, tokensOf, name) : value;
        if (tr.getMeta(highlightKey) !== sliceMeta || next.done >= tr.doc.content.size) return next;
        return highlightFrom(
          tr.doc,
          next.decorations,
          next.done,
          { until: Number.POSITIVE_INFINITY, codeCharacters: sliceCodeCharacters },
          tokensOf,
          name,
        );
      },
    },
    view: sliceRunner,
    props: {
      decorations: (state) => highlightKey.getState(state)?.decorations,
    },
  });
}
