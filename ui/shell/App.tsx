// The root of the interface. It owns the pages as the interface holds them,
// chooses the screen (fatal error, login, main layout), runs the start-up
// sequence once the session is admitted, and keeps the page shown, the title
// input and the active page in agreement: a page load is applied only while
// its page is still the active one, and the title is saved under the id of
// the page whose title the input shows.
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { ChangePasswordModal, isSessionAuthenticated, LoginScreen, setSessionAuthenticated } from "../auth";
import { errorMessage, isDesktopShell } from "../host";
import { collectParentIds, RootCatalog, Sidebar, usePageSearch, usePageTreeActions } from "../sidebar";
import {
  buildPageTree,
  ensureWelcomePage,
  formatEditedAgo,
  getPage,
  listPages,
  pageIconOrDefault,
  pickStartPage,
  setPageTitle,
  type Page,
} from "../store";
import { AboutDialog } from "./AboutDialog";
import { AppBottomBar } from "./AppBottomBar";
import { FatalErrorShell } from "./FatalErrorShell";
import { getOutlineOpen, getSidebarOpen, setLastPageId, setOutlineOpen, setSidebarOpen } from "./preferences";
import { useDebouncedCallback } from "./useDebouncedCallback";
import { useGlobalShortcuts } from "./useGlobalShortcuts";
import { useNavigation } from "./useNavigation";
import { usePanelPreference } from "./usePanelPreference";

const outsideDesktopShellMessage = "启动桌面应用以启用 SQLite 本地持久化。";
const titleSaveDelayMs = 350;

export function App() {
  const [pageList, setPageList] = useState<Page[]>([]);
  const [currentPage, setCurrentPage] = useState<Page | null>(null);
  const [loading, setLoading] = useState(true);
  const [fatalError, setFatalError] = useState<string | null>(null);
  const [titleText, setTitleText] = useState("");
  const [sidebarOpen, toggleSidebar] = usePanelPreference(getSidebarOpen, setSidebarOpen);
  const [outlineOpen, toggleOutline] = usePanelPreference(getOutlineOpen, setOutlineOpen);
  const [authed, setAuthed] = useState(isSessionAuthenticated);
  const [changePasswordOpen, setChangePasswordOpen] = useState(false);
  const [aboutOpen, setAboutOpen] = useState(false);
  const { mainView, activeId, canGoBack, currentActiveId, setActiveId, openPage, goBack, toggleRootCatalog, closeRootCatalog } =
    useNavigation();
  // React runs effects twice in development; the start-up must not.
  const startUpBegun = useRef(false);

  const loginShown = fatalError === null && isDesktopShell() && !authed;

  const reloadPages = useCallback(async (): Promise<Page[]> => {
    const pages = await listPages();
    setPageList(pages);
    return pages;
  }, []);

  const { searchQuery, setSearchQuery, searchResults } = usePageSearch();
  const clearSearch = useCallback(() => setSearchQuery(""), [setSearchQuery]);
  const pageTree = usePageTreeActions({ pageList, reloadPages, openPage, currentActiveId, setActiveId, clearSearch });
  const { collapsedIds, setCollapsedIds, handleCreateRootPage } = pageTree;
  const tree = useMemo(() => buildPageTree(pageList), [pageList]);

  /** Shows a page's record unless the user has moved on to another page meanwhile. */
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
        const now = Date.now();
        const patch = (page: Page): Page => (page.id === pageId ? { ...page, title, updated_at: now } : page);
        setPageList((pages) => pages.map(patch));
        setCurrentPage((page) => (page === null ? null : patch(page)));
      },
      () => {
        // Not reported: the next change of the title saves it again.
      },
    );
  }, titleSaveDelayMs);

  useEffect(() => {
    if (!isDesktopShell()) {
      setFatalError(outsideDesktopShellMessage);
      setLoading(false);
      return;
    }
    if (!authed) {
      setLoading(false);
      return;
    }
    if (startUpBegun.current) return;
    startUpBegun.current = true;
    void (async () => {
      setLoading(true);
      try {
        await ensureWelcomePage();
        const pages = await reloadPages();
        setCollapsedIds(collectParentIds(pages));
        const startId = pickStartPage(pages);
        if (startId !== null) {
          setActiveId(startId);
          showLoadedPage(startId, await getPage(startId));
        }
      } catch (failure) {
        setFatalError(errorMessage(failure));
      } finally {
        setLoading(false);
      }
    })();
  }, [authed, reloadPages, setActiveId, setCollapsedIds, showLoadedPage]);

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

  const createPageFromShortcut = useCallback(() => {
    handleCreateRootPage().catch(() => {
      // A failed shortcut is not reported; the page list stays as it was.
    });
  }, [handleCreateRootPage]);

  useGlobalShortcuts(!loginShown, createPageFromShortcut);

  const completeLogin = useCallback(() => {
    setSessionAuthenticated(true);
    setAuthed(true);
  }, []);

  function handleTitleChange(text: string) {
    setTitleText(text);
    if (currentPage !== null) saveTitleDebounced(currentPage.id, text);
  }

  // Backup and restore arrive with the transfer subsystem; until then the
  // toolbar buttons are in place and do nothing.
  const handleBackup = () => {};
  const handleRestore = () => {};

  if (fatalError !== null) return <FatalErrorShell message={fatalError} />;
  if (loginShown) return <LoginScreen onSuccess={completeLogin} />;

  let mainPane: ReactNode;
  if (mainView === "rootCatalog") {
    mainPane = (
      <RootCatalog
        roots={tree}
        activeId={activeId}
        onSelect={openPage}
        onClose={closeRootCatalog}
        onReorder={pageTree.handleReorder}
        onAddChild={pageTree.handleCreateChildPage}
      />
    );
  } else if (currentPage !== null) {
    mainPane = (
      <div className="page-body-inner">
        <div className="page-meta-row">
          <div className="page-meta-start">
            <button
              type="button"
              className="ghost-btn page-back-btn"
              title="返回上一步"
              disabled={!canGoBack}
              onClick={() => goBack(new Set(pageList.map((page) => page.id)))}
            >
              ← 返回
            </button>
            <span className="page-meta">{formatEditedAgo(currentPage.updated_at)}</span>
          </div>
        </div>
        <div className="page-title-row">
          <button type="button" className="page-icon-btn" title="更换图标">
            {pageIconOrDefault(currentPage.icon)}
          </button>
          <input
            className="page-title-input"
            value={titleText}
            placeholder="无标题"
            onChange={(event) => handleTitleChange(event.target.value)}
          />
        </div>
      </div>
    );
  } else {
    mainPane = <div className="main-empty">{loading ? "正在打开笔记…" : "选择或新建一个页面"}</div>;
  }

  return (
    <div className="app-shell">
      <div className="app-body">
        {sidebarOpen && (
          <Sidebar
            tree={tree}
            searchQuery={searchQuery}
            searchResults={searchResults}
            activeId={activeId}
            loading={loading}
            collapsedIds={collapsedIds}
            onSearchChange={setSearchQuery}
            onSelect={openPage}
            onCreateRoot={handleCreateRootPage}
            onAddChild={pageTree.handleCreateChildPage}
            onDelete={pageTree.handleDeletePage}
            onMoveUnder={pageTree.handleMoveUnder}
            onMoveToRoot={pageTree.handleMoveToRoot}
            onToggleCollapse={pageTree.handleToggleCollapse}
            rootCatalogActive={mainView === "rootCatalog"}
            onOpenRootCatalog={toggleRootCatalog}
            onBackup={handleBackup}
            onRestore={handleRestore}
            onChangePassword={() => setChangePasswordOpen(true)}
            onAbout={() => setAboutOpen(true)}
          />
        )}
        <div className="content-column">
          <main className="main-pane">{mainPane}</main>
          {currentPage !== null && outlineOpen && <aside className="page-outline" />}
        </div>
      </div>
      <AppBottomBar
        sidebarOpen={sidebarOpen}
        outlineOpen={outlineOpen}
        onToggleSidebar={toggleSidebar}
        onToggleOutline={toggleOutline}
      />
      <ChangePasswordModal open={changePasswordOpen} onClose={() => setChangePasswordOpen(false)} />
      <AboutDialog open={aboutOpen} onClose={() => setAboutOpen(false)} />
    </div>
  );
}
