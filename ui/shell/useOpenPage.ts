// The page shown in the main pane and its title input. A page load is
// applied only while its page is still the active one, and the title is
// saved, after a pause in typing, under the id of the page whose title the
// input shows; leaving a page saves a pending title at once.
import { useCallback, useEffect, useState } from "react";
import { useDebouncedCallback } from "../common/useDebouncedCallback";
import { getPage, setLastPageId, setPageTitle, type Page } from "../store";
import type { Workspace } from "./useWorkspace";

const titleSaveDelayMs = 350;

export interface OpenPage {
  currentPage: Page | null;
  titleText: string;
  changeTitle: (text: string) => void;
  /** Shows a page's record unless the user has moved on to another page meanwhile. */
  showLoadedPage: (id: string, record: Page | null) => void;
}

export function useOpenPage({ navigation, updateListedPage }: Workspace): OpenPage {
  const [currentPage, setCurrentPage] = useState<Page | null>(null);
  const [titleText, setTitleText] = useState("");
  const { activeId, currentActiveId } = navigation;

  const showLoadedPage = useCallback(
    (id: string, record: Page | null) => {
      if (currentActiveId() !== id) return;
      setCurrentPage(record);
      setTitleText(record?.title ?? "");
    },
    [currentActiveId],
  );

  const saveTitleDebounced = useDebouncedCallback((pageId: string, title: string) => {
    setPageTitle(pageId, title).then(
      () => {
        const fields = { title, updated_at: Date.now() };
        updateListedPage(pageId, fields);
        setCurrentPage((page) => (page?.id === pageId ? { ...page, ...fields } : page));
      },
      () => {
        // Not reported: the next change of the title saves it again.
      },
    );
  }, titleSaveDelayMs);

  useEffect(() => {
    // A title typed on the page being left is saved to that page now.
    saveTitleDebounced.flush();
    if (activeId === null) {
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
  }, [activeId, saveTitleDebounced, showLoadedPage]);

  function changeTitle(text: string) {
    setTitleText(text);
    if (currentPage !== null) saveTitleDebounced(currentPage.id, text);
  }

  return { currentPage, titleText, changeTitle, showLoadedPage };
}
