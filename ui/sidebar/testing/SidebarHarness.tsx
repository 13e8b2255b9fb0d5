// The sidebar and the catalogue wired to the root's state and handlers the
// way the application root wires them, over the real host, with the helpers
// that drive them as a user does: typing, clicks, HTML drags, pointer drags.
import { act, StrictMode, useCallback, useEffect, useMemo, useState } from "react";
import { createRoot, type Root } from "react-dom/client";
import { useGlobalShortcuts } from "../../shell/useGlobalShortcuts";
import { useNavigation } from "../../shell/useNavigation";
import { buildPageTree, listPages, type Page } from "../../store";
import { collectParentIds } from "../collapsedIds";
import { RootCatalog } from "../RootCatalog";
import { Sidebar } from "../Sidebar";
import { usePageSearch } from "../usePageSearch";
import { usePageTreeActions } from "../usePageTreeActions";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

/** Failures of handlers the interface leaves uncaught, for the test to look at. */
export const uncaught: unknown[] = [];

function collecting(action: () => Promise<unknown>): void {
  action().catch((failure: unknown) => uncaught.push(failure));
}

function SidebarHarness() {
  const [pageList, setPageList] = useState<Page[]>([]);
  const [loading, setLoading] = useState(true);
  const { mainView, activeId, currentActiveId, setActiveId, openPage, toggleRootCatalog, closeRootCatalog } =
    useNavigation();
  const { searchQuery, setSearchQuery, searchResults } = usePageSearch();

  const reloadPages = useCallback(async () => {
    const pages = await listPages();
    setPageList(pages);
    return pages;
  }, []);
  const clearSearch = useCallback(() => setSearchQuery(""), [setSearchQuery]);
  const actions = usePageTreeActions({ pageList, reloadPages, openPage, currentActiveId, setActiveId, clearSearch });
  const { setCollapsedIds, handleCreateRootPage } = actions;
  const tree = useMemo(() => buildPageTree(pageList), [pageList]);

  useEffect(() => {
    void reloadPages().then((pages) => {
      setCollapsedIds(collectParentIds(pages));
      setLoading(false);
    });
  }, [reloadPages, setCollapsedIds]);

  const createFromShortcut = useCallback(() => collecting(handleCreateRootPage), [handleCreateRootPage]);
  useGlobalShortcuts(true, createFromShortcut);

  return (
    <div className="app-shell">
      <Sidebar
        tree={tree}
        searchQuery={searchQuery}
        searchResults={searchResults}
        activeId={activeId}
        loading={loading}
        collapsedIds={actions.collapsedIds}
        onSearchChange={setSearchQuery}
        onSelect={openPage}
        onCreateRoot={() => collecting(actions.handleCreateRootPage)}
        onAddChild={(id) => collecting(() => actions.handleCreateChildPage(id))}
        onDelete={(id) => collecting(() => actions.handleDeletePage(id))}
        onMoveUnder={(dragged, target) => collecting(() => actions.handleMoveUnder(dragged, target))}
        onMoveToRoot={(dragged) => collecting(() => actions.handleMoveToRoot(dragged))}
        onToggleCollapse={actions.handleToggleCollapse}
        rootCatalogActive={mainView === "rootCatalog"}
        onOpenRootCatalog={toggleRootCatalog}
        onBackup={() => {}}
        onRestore={() => {}}
        onChangePassword={() => {}}
        onAbout={() => {}}
      />
      <main className="main-pane" data-view={mainView} data-active={activeId ?? ""}>
        {mainView === "rootCatalog" && (
          <RootCatalog
            roots={tree}
            activeId={activeId}
            onSelect={openPage}
            onClose={closeRootCatalog}
            onReorder={(ids) => collecting(() => actions.handleReorder(ids))}
            onAddChild={(id) => collecting(() => actions.handleCreateChildPage(id))}
          />
        )}
      </main>
    </div>
  );
}

let root: Root | undefined;

export async function mountHarness(): Promise<void> {
  const container = document.body.appendChild(document.createElement("div"));
  await act(async () => {
    root = createRoot(container);
    root.render(
      <StrictMode>
        <SidebarHarness />
      </StrictMode>,
    );
  });
}

export async function unmountHarness(): Promise<void> {
  await act(async () => root?.unmount());
  root = undefined;
  uncaught.length = 0;
  document.body.innerHTML = "";
}

/**
 * Lets the host's replies and React's updates land until the condition
 * holds. It yields through the event loop only, so fake timers stay where
 * the test put them.
 */
export async function waitFor(condition: () => boolean, what: string): Promise<void> {
  const deadline = performance.now() + 4000;
  const turn = () =>
    act(async () => {
      await new Promise((resolve) => setImmediate(resolve));
    });
  while (!condition()) {
    if (performance.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await turn();
  }
  // What the awaited reply sets off (the state it sets) lands inside act too.
  await turn();
}

/** The page the root has made active ("" for none). */
export const activePageId = () => document.querySelector(".main-pane")?.getAttribute("data-active") ?? "";
export const mainView = () => document.querySelector(".main-pane")?.getAttribute("data-view") ?? "";

export function element<E extends Element = HTMLElement>(selector: string, scope: ParentNode = document): E {
  const found = scope.querySelector<E>(selector);
  if (found === null) throw new Error(`nothing matches ${selector}`);
  return found;
}

export async function click(target: Element): Promise<void> {
  await act(async () => {
    target.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true }));
  });
}

export async function typeText(input: HTMLInputElement, text: string): Promise<void> {
  await act(async () => {
    // The prototype's setter, so that React sees the change as typing.
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set?.call(input, text);
    input.dispatchEvent(new InputEvent("input", { bubbles: true, data: text, inputType: "insertText" }));
  });
}

/** The tree as shown: one "title@depth" per visible row, in order. */
export function shownTree(): string[] {
  return [...document.querySelectorAll<HTMLElement>(".page-tree-row")].map((row) => {
    const depth = (Number.parseInt(row.style.paddingLeft, 10) - 12) / 14;
    return `${row.querySelector(".page-tree-title")?.textContent ?? ""}@${depth}`;
  });
}

export function rowOf(title: string): HTMLElement {
  for (const row of document.querySelectorAll<HTMLElement>(".page-tree-row")) {
    if (row.querySelector(".page-tree-title")?.textContent === title) return row;
  }
  throw new Error(`no row titled ${title}`);
}

interface DragFields {
  dataTransfer: DataTransfer;
  clientX?: number;
  relatedTarget?: EventTarget | null;
}

/** A real DragEvent; the fields happy-dom's constructor leaves out are set on the event itself. */
export function dragEvent(type: string, fields: DragFields): DragEvent {
  const event = new DragEvent(type, { bubbles: true, cancelable: true });
  Object.defineProperty(event, "dataTransfer", { value: fields.dataTransfer });
  Object.defineProperty(event, "clientX", { value: fields.clientX ?? 0 });
  Object.defineProperty(event, "relatedTarget", { value: fields.relatedTarget ?? null });
  return event;
}

async function dispatch(target: Element, event: Event): Promise<Event> {
  await act(async () => {
    target.dispatchEvent(event);
  });
  return event;
}

/** An HTML drag in progress, driven event by event as the web view sends them. */
export class HtmlDrag {
  readonly dataTransfer = new DataTransfer();
  /** Whether the drag started (its dragstart was not cancelled). */
  started = false;

  constructor(private readonly source: Element) {}

  /** dragstart and one drag event on the source, with `start` as the element the pointer pressed. */
  async start(start: Element = this.source): Promise<this> {
    const event = await dispatch(start, dragEvent("dragstart", { dataTransfer: this.dataTransfer }));
    this.started = !event.defaultPrevented;
    if (this.started) await dispatch(this.source, dragEvent("drag", { dataTransfer: this.dataTransfer }));
    return this;
  }

  /** A dragover on the element; true when a zone there accepted the drop. */
  async over(target: Element, clientX = 100): Promise<boolean> {
    const event = await dispatch(target, dragEvent("dragover", { dataTransfer: this.dataTransfer, clientX }));
    return event.defaultPrevented;
  }

  async leave(from: Element, to: Element | null): Promise<void> {
    await dispatch(from, dragEvent("dragleave", { dataTransfer: this.dataTransfer, relatedTarget: to }));
  }

  /** Over the element and released there: the drop fires only where the dragover was accepted. Ends the drag. */
  async dropOn(target: Element, clientX = 100): Promise<boolean> {
    const accepted = await this.over(target, clientX);
    if (accepted) await dispatch(target, dragEvent("drop", { dataTransfer: this.dataTransfer, clientX }));
    await this.end();
    return accepted;
  }

  async end(): Promise<void> {
    await dispatch(this.source, dragEvent("dragend", { dataTransfer: this.dataTransfer }));
  }
}

export async function dragRow(title: string, start?: (row: HTMLElement) => Element): Promise<HtmlDrag> {
  const row = rowOf(title);
  return new HtmlDrag(row).start(start?.(row));
}

/** Files dragged in from outside the window: no tree drag, only file data. */
export function fileDrag(): HtmlDrag {
  const drag = new HtmlDrag(document.body);
  drag.dataTransfer.setData("Files", "");
  return drag;
}
