import { Extension, type Editor, type Range } from "@tiptap/core";
import type { ResolvedPos } from "@tiptap/pm/model";
import { PluginKey, type EditorState } from "@tiptap/pm/state";
import { ReactRenderer } from "@tiptap/react";
import { Suggestion, type SuggestionMatch } from "@tiptap/suggestion";
import { untitledTitle, type PageRef } from "../../store";
import { pageLinkBridge } from "../page/pageLinkBridge";
import { selectionInCode } from "../menus/selectionInCode";
import type { MenuListHandle } from "../menus/SlashMenuList";
import { PageLinkSuggestionList, type PageLinkSuggestionListProps } from "./PageLinkSuggestionList";

export const pageLinkSuggestionKey = new PluginKey("papyra-page-link-suggestion");

const maxSuggestedPages = 12;
const openLinkAtEnd = /\[\[([^\]]*)$/;

/** True while the "[[" list is open. */
export function isPageLinkSuggestionActive(editor: Editor): boolean {
  const state: unknown = pageLinkSuggestionKey.getState(editor.state);
  return typeof state === "object" && state !== null && (state as { active?: unknown }).active === true;
}

/** The "[[" and what follows it up to the cursor, when nothing has closed it yet. */
export function findPageLinkMatch($position: ResolvedPos): SuggestionMatch {
  const before = $position.parent.textBetween(0, $position.parentOffset, "\n", "\uFFFC");
  const match = openLinkAtEnd.exec(before);
  if (match === null) return null;
  const query = match[1] ?? "";
  return { range: { from: $position.pos - query.length - 2, to: $position.pos }, query, text: `[[${query}` };
}

/** At most 12 pages, in page-list order, whose title or id holds the query; never the open page. */
export function filterLinkablePages(query: string): PageRef[] {
  const q = query.trim().toLowerCase();
  const found: PageRef[] = [];
  for (const page of pageLinkBridge.getPages()) {
    if (found.length === maxSuggestedPages) break;
    if (page.id === pageLinkBridge.excludePageId) continue;
    if (q === "" || page.title.toLowerCase().includes(q) || page.id.toLowerCase().includes(q)) found.push(page);
  }
  return found;
}

// Brackets typed as code are code: a link chosen there would replace it.
function typedInCode(state: EditorState, range: Range): boolean {
  const code = state.schema.marks["code"];
  return selectionInCode(state) || (code !== undefined && state.doc.rangeHasMark(range.from, range.to, code));
}

function insertPageLink(editor: Editor, range: Range, page: PageRef): void {
  const title = page.title.trim() === "" ? untitledTitle : page.title;
  editor
    .chain()
    .focus()
    .insertContentAt(range, [
      { type: "text", text: title, marks: [{ type: "pageLink", attrs: { pageId: page.id, label: title } }] },
      { type: "text", text: " " },
    ])
    .run();
}

function suggestionListRenderer() {
  let list: ReactRenderer<MenuListHandle, PageLinkSuggestionListProps> | null = null;
  let unmount: (() => void) | null = null;
  return {
    onStart(props: { editor: Editor; items: PageRef[]; command: (page: PageRef) => void; mount: (element: HTMLElement) => () => void }) {
      list = new ReactRenderer(PageLinkSuggestionList, { editor: props.editor, props: { items: props.items, command: props.command } });
      unmount = props.mount(list.element as HTMLElement);
    },
    onUpdate(props: { items: PageRef[]; command: (page: PageRef) => void }) {
      list?.updateProps({ items: props.items, command: props.command });
    },
    onKeyDown({ event }: { event: KeyboardEvent }) {
      if (event.key === "Escape") return true;
      return list?.ref?.onKeyDown(event) ?? false;
    },
    onExit() {
      unmount?.();
      list?.destroy();
      unmount = null;
      list = null;
    },
  };
}

/** Typing "[[" lists the pages to link to; choosing one writes a link to it. */
export const pageLinkSuggestion = Extension.create({
  name: "pageLinkSuggestion",

  addProseMirrorPlugins() {
    return [
      Suggestion<PageRef, PageRef>({
        editor: this.editor,
        pluginKey: pageLinkSuggestionKey,
        char: "[",
        allowedPrefixes: null,
        allowSpaces: true,
        dismissOnOutsideClick: false,
        // After Escape the list comes back with the next change or cursor move in the same "[[".
        shouldResetDismissed: () => true,
        findSuggestionMatch: ({ $position }) => findPageLinkMatch($position),
        allow: ({ state, range }) => !typedInCode(state, range),
        items: ({ query }) => filterLinkablePages(query),
        command: ({ editor, range, props }) => insertPageLink(editor, range, props),
        render: suggestionListRenderer,
      }),
    ];
  },
});
