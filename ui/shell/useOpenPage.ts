// The page shown in the main pane, its title input and the handlers of its
// body. A page load is applied only while its page is still the active one,
// and the title is saved, after a pause in typing, under the id of the page
// whose title the input shows; leaving a page saves a pending title at once.
// Every write of a page is queued behind the page's earlier writes, so they
// land in the order they were made and a later read sees them.
import { useCallback, useEffect, useRef, useState } from "react";
import { useDebouncedCallback } from "../common/useDebouncedCallback";
import {
  automaticTitle,
  duplicatePage as duplicateStoredPage,
  getPage,
  queuePageWrite,
  setLastPageId,
  setPageContent,
  setPageIcon,
  setPageTitle,
  type Page,
} from "../store";
import type { Workspace } from "./useWorkspace";

const titleSaveDelayMs = 350;
const titleSaveMaxWaitMs = 2000;

export interface OpenPage {
  currentPage: Page | null;
  titleText: string;
  changeTitle: (text: string) => void;
  /** Shows a page's record unless the user has moved on to another page meanwhile. */
  showLoadedPage: (id: string, record: Page | null) => void;
  /** The page editor's save: the body, then the automatic title from a leading level-1 heading while the title follows it. */
  saveContent: (pageId: string, contentJson: string) => Promise<void>;
  /** Copies the page as last saved and opens the copy. */
  duplicatePage: (pageId: string) => Promise<void>;
  /** Sets the open page's icon; null restores the default. */
  setIcon: (icon: string | null) => Promise<void>;
  /** Writes a pending title at once. */
  flushTitle: () => void;
  /** From now on, saves of the body leave the title alone while this page stays open. */
  markTitleEditedByHand: () => void;
  /** The next page activation shows the record given to `showPage` instead of loading it (an imported page). */
  skipNextPageLoad: () => void;
  /** Shows the record and the title as they are. */
  showPage: (record: Page, title: string) => void;
}

export function useOpenPage({ navigation, updateListedPage, reloadPages }: Workspace): OpenPage {
  const [currentPage, setCurrentPage] = useState<Page | null>(null);
  const [titleText, setShownTitle] = useState("");
  // Set by typing a title; while set, saves of the body leave the title alone.
  const titleEditedByHand = useRef(false);
  const skipLoad = useRef(false);
  // The title shown and the open page's body as last stored, kept at once
  // (not at the next render): a body save reads them right after the last one.
  const latestTitle = useRef("");
  const storedBody = useRef<{ pageId: string; content: string } | null>(null);
  const setTitleText = useCallback((text: string) => {
    latestTitle.current = text;
    setShownTitle(text);
  }, []);
  const rememberStoredBody = useCallback((record: Page | null) => {
    storedBody.current = record === null ? null : { pageId: record.id, content: record.content };
  }, []);
  const { activeId, currentActiveId, openPage } = navigation;

  const showLoadedPage = useCallback(
    (id: string, record: Page | null) => {
      if (currentActiveId() !== id) return;
      rememberStoredBody(record);
      setCurrentPage(record);
      setTitleText(record?.title ?? "");
    },
    [currentActiveId, rememberStoredBody, setTitleText],
  );

  const patchPage = useCallback(
    (pageId: string, fields: Partial<Page>) => {
      updateListedPage(pageId, fields);
      setCurrentPage((page) => (page?.id === pageId ? { ...page, ...fields } : page));
    },
    [updateListedPage],
  );

  const saveTitleDebounced = useDebouncedCallback((pageId: string, title: string) => {
    void queuePageWrite(pageId, async () => {
      try {
        await setPageTitle(pageId, title);
      } catch {
        // Not reported: the next change of the title saves it again.
        return;
      }
      patchPage(pageId, { title, updated_at: Date.now() });
    });
  }, titleSaveDelayMs, { maxWaitMs: titleSaveMaxWaitMs });

  useEffect(() => {
    // A title typed on the page being left is saved to that page now.
    saveTitleDebounced.flush();
    if (skipLoad.current && activeId !== null) {
      // An import has shown this page's record and marked its title already.
      skipLoad.current = false;
      setLastPageId(activeId);
      return;
    }
    titleEditedByHand.current = false;
    if (activeId === null) {
      rememberStoredBody(null);
      setCurrentPage(null);
      setTitleText("");
      return;
    }
    setLastPageId(activeId);
    getPage(activeId).then(
      (record) => showLoadedPage(activeId, record),
      // Not reported; the page shown must not stay another page's.
      () => showLoadedPage(activeId, null),
    );
  }, [activeId, rememberStoredBody, saveTitleDebounced, setTitleText, showLoadedPage]);

  function changeTitle(text: string) {
    titleEditedByHand.current = true;
    setTitleText(text);
    if (currentPage !== null) saveTitleDebounced(currentPage.id, text);
  }

  const saveContent = useCallback(
    async (pageId: string, contentJson: string) => {
      try {
        await setPageContent(pageId, contentJson);
      } catch {
        // Not reported: the editor keeps its text and the next change saves again.
        return;
      }
      // The user has moved on: the list keeps its copy until the next reload.
      if (currentActiveId() !== pageId) return;
      const before = storedBody.current?.pageId === pageId ? storedBody.current.content : "";
      storedBody.current = { pageId, content: contentJson };
      let title = latestTitle.current;
      const automatic = titleEditedByHand.current ? null : automaticTitle(title, before, contentJson);
      if (automatic !== null) {
        title = automatic;
        setTitleText(automatic);
        try {
          await setPageTitle(pageId, automatic);
        } catch {
          return;
        }
      }
      patchPage(pageId, { content: contentJson, title, updated_at: Date.now() });
    },
    [currentActiveId, patchPage, setTitleText],
  );

  const duplicatePage = useCallback(
    async (pageId: string) => {
      try {
        const copy = await duplicateStoredPage(pageId);
        await reloadPages();
        openPage(copy.id);
      } catch {
        // Not reported ("页面不存在", "复制失败"): nothing is opened.
      }
    },
    [openPage, reloadPages],
  );

  const setIcon = useCallback(
    async (icon: string | null) => {
      const pageId = currentActiveId();
      if (pageId === null || currentPage?.id !== pageId) return;
      try {
        await setPageIcon(pageId, icon);
        await reloadPages();
      } catch {
        return;
      }
      setCurrentPage((page) => (page?.id === pageId ? { ...page, icon, updated_at: Date.now() } : page));
    },
    [currentActiveId, currentPage, reloadPages],
  );

  const markTitleEditedByHand = useCallback(() => {
    titleEditedByHand.current = true;
  }, []);
  const skipNextPageLoad = useCallback(() => {
    skipLoad.current = true;
  }, []);
  const showPage = useCallback(
    (record: Page, title: string) => {
      rememberStoredBody(record);
      setCurrentPage(record);
      setTitleText(title);
    },
    [rememberStoredBody, setTitleText],
  );

  return {
    currentPage,
    titleText,
    changeTitle,
    showLoadedPage,
    saveContent,
    duplicatePage,
    setIcon,
    flushTitle: saveTitleDebounced.flush,
    markTitleEditedByHand,
    skipNextPageLoad,
    showPage,
  };
}
