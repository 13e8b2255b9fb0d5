// The root's handlers for changing the page tree from the sidebar and the
// catalogue, and the set of collapsed rows. Each change goes to the page
// store first and the list is then read again; when a change fails part-way
// (a reorder of which some statements ran, a deletion that stopped inside the
// subtree), the list is read again all the same, so that the tree and the
// catalogue show what is stored and never an order that was not.
//
// The handlers keep their identity for the life of the root and read the
// root's latest values through a ref.
import { useMemo, useState } from "react";
import { useLatest } from "../common/useLatest";
import { errorMessage } from "../host";
import { createPage, deletePageTree, movePageToRoot, movePageUnder, reorderPages, type Page } from "../store";
import { toggleSetMember } from "./collapsedIds";
import { deleteConfirmationMessage } from "./deleteConfirmation";
import { confirmPageDeletion, showMoveError } from "./pageDialogs";

export interface PageTreeRoot {
  pageList: readonly Page[];
  reloadPages: () => Promise<Page[]>;
  openPage: (pageId: string) => void;
  /** Opens a page just made, its title ready to be typed over. */
  openNewPage: (pageId: string) => void;
  /** The active page as of the last navigation. */
  currentActiveId: () => string | null;
  /** Changes the active page without a history entry. */
  setActiveId: (pageId: string | null) => void;
  /** Empties the search text, leaving search mode. */
  clearSearch: () => void;
}

export interface PageTreeHandlers {
  handleCreateRootPage: () => Promise<void>;
  handleCreateChildPage: (parentId: string) => Promise<void>;
  handleDeletePage: (pageId: string) => Promise<void>;
  handleMoveUnder: (draggedId: string, targetId: string) => Promise<void>;
  handleMoveToRoot: (draggedId: string) => Promise<void>;
  handleToggleCollapse: (pageId: string) => void;
  handleReorder: (pageIds: string[]) => Promise<void>;
}

export interface PageTreeActions extends PageTreeHandlers {
  collapsedIds: ReadonlySet<string>;
  setCollapsedIds: (ids: ReadonlySet<string>) => void;
}

/** The ids of `before` that `after` no longer holds. */
function idsGone(before: readonly Page[], after: readonly Page[]): string[] {
  const left = new Set(after.map((page) => page.id));
  return before.filter((page) => !left.has(page.id)).map((page) => page.id);
}

/** The set without the target and its ancestors, or the same set when none of them was in it. */
function expandChain(collapsed: ReadonlySet<string>, pages: readonly Page[], targetId: string): ReadonlySet<string> {
  const parentOf = new Map(pages.map((page) => [page.id, page.parent_id]));
  const seen = new Set<string>();
  let expanded: Set<string> | null = null;
  for (let id: string | null = targetId; id !== null && !seen.has(id); id = parentOf.get(id) ?? null) {
    seen.add(id);
    if (collapsed.has(id)) {
      expanded ??= new Set(collapsed);
      expanded.delete(id);
    }
  }
  return expanded ?? collapsed;
}

export function usePageTreeActions(root: PageTreeRoot): PageTreeActions {
  const [collapsedIds, setCollapsedIds] = useState<ReadonlySet<string>>(() => new Set());
  const latest = useLatest(root);

  const handlers = useMemo((): PageTreeHandlers => {
    /** Reads the list again after a failed change, then fails with the change's own error. */
    async function reloadAfterFailure(failure: unknown): Promise<never> {
      await latest.current.reloadPages().catch(() => {
        // The change's failure is the one passed on.
      });
      throw failure;
    }

    /** After pages were deleted: when the open page was among them, the first page left is opened instead. */
    function leaveDeletedPages(pages: readonly Page[], deletedIds: readonly string[]) {
      const activeId = latest.current.currentActiveId();
      if (activeId !== null && deletedIds.includes(activeId)) latest.current.setActiveId(pages[0]?.id ?? null);
    }

    async function reportMoveFailure(failure: unknown) {
      await latest.current.reloadPages().catch(() => {
        // The move's failure is the one reported.
      });
      await showMoveError(errorMessage(failure));
    }

    return {
      async handleCreateRootPage() {
        const page = await createPage().catch(reloadAfterFailure);
        await latest.current.reloadPages();
        latest.current.clearSearch();
        latest.current.openNewPage(page.id);
      },

      async handleCreateChildPage(parentId) {
        const page = await createPage(parentId).catch(reloadAfterFailure);
        await latest.current.reloadPages();
        latest.current.openNewPage(page.id);
      },

      async handleDeletePage(pageId) {
        const before = latest.current.pageList;
        if (!(await confirmPageDeletion(deleteConfirmationMessage(before, pageId)))) return;
        let deletedIds: string[];
        try {
          deletedIds = await deletePageTree(pageId);
        } catch (failure) {
          // Part of the subtree may be gone already; the list read now tells which part.
          const pages = await latest.current.reloadPages().catch(() => null);
          if (pages !== null) leaveDeletedPages(pages, idsGone(before, pages));
          throw failure;
        }
        leaveDeletedPages(await latest.current.reloadPages(), deletedIds);
      },

      async handleMoveUnder(draggedId, targetId) {
        const before = latest.current.pageList;
        let moved: boolean;
        try {
          moved = await movePageUnder(draggedId, targetId);
        } catch (failure) {
          await reportMoveFailure(failure);
          return;
        }
        if (!moved) return;
        // The target and its ancestors open, so that the moved row is visible after the reload.
        setCollapsedIds((collapsed) => expandChain(collapsed, before, targetId));
        await latest.current.reloadPages();
      },

      async handleMoveToRoot(draggedId) {
        let moved: boolean;
        try {
          moved = await movePageToRoot(draggedId);
        } catch (failure) {
          await reportMoveFailure(failure);
          return;
        }
        if (moved) await latest.current.reloadPages();
      },

      handleToggleCollapse(pageId) {
        setCollapsedIds((collapsed) => toggleSetMember(collapsed, pageId));
      },

      async handleReorder(pageIds) {
        await reorderPages(pageIds).catch(reloadAfterFailure);
        await latest.current.reloadPages();
      },
    };
  }, [latest]);

  return { ...handlers, collapsedIds, setCollapsedIds };
}
