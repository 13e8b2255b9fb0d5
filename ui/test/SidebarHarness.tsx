// The sidebar and the catalogue on the root's workspace, over the real
// host, with the helpers that drive them as a user does: HTML drags of tree
// rows, and the rows as shown.
import { act, useCallback, useEffect, useState } from "react";
import { useGlobalShortcuts } from "../shell/useGlobalShortcuts";
import { useWorkspace } from "../shell/useWorkspace";
import { collectParentIds, RootCatalog, Sidebar, type PageTreeHandlers, type SidebarTools } from "../sidebar";
import { searchDelayMs } from "../sidebar/usePageSearch";
import { mountStrict, unmountAll, waitFor } from "./drivers";

/** Failures of handlers the interface leaves uncaught, for the test to look at. */
export const uncaught: unknown[] = [];

function collecting(action: () => Promise<unknown>): Promise<void> {
  return action().then(
    () => undefined,
    (failure: unknown) => {
      uncaught.push(failure);
    },
  );
}

const idleTools: SidebarTools = {
  openRootCatalog: () => {},
  backup: () => {},
  restore: () => {},
  changePassword: () => {},
  about: () => {},
};

function SidebarHarness() {
  const workspace = useWorkspace(true);
  const [loading, setLoading] = useState(true);
  const { navigation, treeActions, reloadPages } = workspace;
  const { mainView, activeId, openPage } = navigation;
  const { setCollapsedIds, handleCreateRootPage } = treeActions;

  useEffect(() => {
    void reloadPages().then((pages) => {
      setCollapsedIds(collectParentIds(pages));
      setLoading(false);
    });
  }, [reloadPages, setCollapsedIds]);

  const createFromShortcut = useCallback(() => void collecting(handleCreateRootPage), [handleCreateRootPage]);
  useGlobalShortcuts(true, createFromShortcut);

  const handlers: PageTreeHandlers = {
    handleCreateRootPage: () => collecting(handleCreateRootPage),
    handleCreateChildPage: (id) => collecting(() => treeActions.handleCreateChildPage(id)),
    handleDeletePage: (id) => collecting(() => treeActions.handleDeletePage(id)),
    handleMoveUnder: (dragged, target) => collecting(() => treeActions.handleMoveUnder(dragged, target)),
    handleMoveToRoot: (dragged) => collecting(() => treeActions.handleMoveToRoot(dragged)),
    handleToggleCollapse: treeActions.handleToggleCollapse,
    handleReorder: (ids) => collecting(() => treeActions.handleReorder(ids)),
  };

  return (
    <div className="app-shell">
      <Sidebar
        tree={workspace.tree}
        search={workspace.search}
        activeId={activeId}
        loading={loading}
        collapsedIds={treeActions.collapsedIds}
        onSelect={openPage}
        handlers={handlers}
        rootCatalogActive={mainView === "rootCatalog"}
        tools={{ ...idleTools, openRootCatalog: navigation.toggleRootCatalog }}
      />
      <main className="main-pane" data-view={mainView} data-active={activeId ?? ""}>
        {mainView === "rootCatalog" && (
          <RootCatalog
            roots={workspace.tree}
            activeId={activeId}
            onSelect={openPage}
            onClose={navigation.closeRootCatalog}
            onReorder={(ids) => void handlers.handleReorder(ids)}
            onAddChild={(id) => void handlers.handleCreateChildPage(id)}
          />
        )}
      </main>
    </div>
  );
}

export async function mountHarness(): Promise<void> {
  await mountStrict(<SidebarHarness />);
}

/**
 * Mounts, then lets the search box's first listing (made a moment after
 * mount) finish, so that it cannot pass for a call a test watches next.
 */
export async function mountHarnessSettled(): Promise<void> {
  const bridge = window.__PAPYRA__;
  if (bridge === undefined) throw new Error("no host is running");
  const original = bridge.invoke;
  let pending = 0;
  bridge.invoke = (...args: Parameters<typeof original>) => {
    pending += 1;
    return original.apply(bridge, args).finally(() => {
      pending -= 1;
    });
  };
  try {
    await mountHarness();
    await new Promise((resolve) => setTimeout(resolve, searchDelayMs));
    await waitFor(() => pending === 0, "the first search");
  } finally {
    bridge.invoke = original;
  }
}

export async function unmountHarness(): Promise<void> {
  await unmountAll();
  uncaught.length = 0;
}

/** The page the root has made active ("" for none). */
export const activePageId = () => document.querySelector(".main-pane")?.getAttribute("data-active") ?? "";
export const mainView = () => document.querySelector(".main-pane")?.getAttribute("data-view") ?? "";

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
