// The pages as the interface holds them and everything that acts on them
// from the sidebar and the catalogue: the list and its tree, reading it
// again, the tree's actions, the search and the navigation between pages.
import { useCallback, useEffect, useMemo, useState } from "react";
import { usePageSearch, type PageSearch } from "../sidebar/usePageSearch";
import { usePageTreeActions, type PageTreeActions } from "../sidebar/usePageTreeActions";
import { buildPageTree, listPages, type Page, type PageNode } from "../store";
import { useNavigation, type Navigation } from "./useNavigation";

export interface Workspace {
  pageList: readonly Page[];
  tree: readonly PageNode[];
  /** Reads the list again and shows it. */
  reloadPages: () => Promise<Page[]>;
  /** Applies saved fields to the listed copy of a page, without reading the list again. */
  updateListedPage: (pageId: string, fields: Partial<Page>) => void;
  /** Back to the newest view whose page still exists. */
  goBack: () => void;
  /** The page made and opened last, until its title has taken the focus. */
  newPageId: string | null;
  newPageTitleFocused: () => void;
  navigation: Navigation;
  search: PageSearch;
  treeActions: PageTreeActions;
}

/** `admitted`: the session is admitted; the search waits for it. */
export function useWorkspace(admitted: boolean): Workspace {
  const [pageList, setPageList] = useState<Page[]>([]);
  const navigation = useNavigation();
  const search = usePageSearch(admitted);
  const { openPage, currentActiveId, setActiveId } = navigation;
  const { setSearchQuery } = search;

  const reloadPages = useCallback(async (): Promise<Page[]> => {
    const pages = await listPages();
    setPageList(pages);
    return pages;
  }, []);

  const updateListedPage = useCallback((pageId: string, fields: Partial<Page>) => {
    setPageList((pages) => pages.map((page) => (page.id === pageId ? { ...page, ...fields } : page)));
  }, []);

  const [newPageId, setNewPageId] = useState<string | null>(null);
  const openNewPage = useCallback(
    (pageId: string) => {
      setNewPageId(pageId);
      openPage(pageId);
    },
    [openPage],
  );
  const newPageTitleFocused = useCallback(() => setNewPageId(null), []);
  // Left for another page before it opened: its title is not taken later.
  const { activeId } = navigation;
  useEffect(() => {
    if (activeId !== newPageId) setNewPageId(null);
  }, [activeId, newPageId]);

  const clearSearch = useCallback(() => setSearchQuery(""), [setSearchQuery]);
  const treeActions = usePageTreeActions({
    pageList,
    reloadPages,
    openPage,
    openNewPage,
    currentActiveId,
    setActiveId,
    clearSearch,
  });
  const tree = useMemo(() => buildPageTree(pageList), [pageList]);
  const goBack = () => navigation.goBack(new Set(pageList.map((page) => page.id)));

  return {
    pageList,
    tree,
    reloadPages,
    updateListedPage,
    goBack,
    newPageId,
    newPageTitleFocused,
    navigation,
    search,
    treeActions,
  };
}
