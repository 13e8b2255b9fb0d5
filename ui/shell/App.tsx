// The root of the interface: which screen shows (fatal error, login, forced
// update, main layout) and how the main layout is put together. The state
// lives in the hooks: the workspace (pages, tree, search, navigation), the
// open page, the start-up and the update check.
import { useCallback, useMemo, useState, type ReactNode } from "react";
import { ChangePasswordModal, LoginScreen } from "../auth";
import {
  BacklinksPanel,
  EditorErrorBoundary,
  extractOutline,
  findBacklinks,
  OutlinePanel,
  outlineBridge,
  PageEditor,
  PageHeader,
} from "../editor";
import { RootCatalog, Sidebar, type SidebarTools } from "../sidebar";
import { toPageRefs } from "../store";
import { UpdateDialog, useUpdateCheck } from "../update";
import { AboutDialog } from "./AboutDialog";
import { AppBottomBar } from "./AppBottomBar";
import { FatalErrorShell } from "./FatalErrorShell";
import { getOutlineOpen, getSidebarOpen, setOutlineOpen, setSidebarOpen } from "./preferences";
import { useGlobalShortcuts } from "./useGlobalShortcuts";
import { useOpenPage } from "./useOpenPage";
import { usePanelPreference } from "./usePanelPreference";
import { useFlushOnWindowClose } from "./useFlushOnWindowClose";
import { useStartUp } from "./useStartUp";
import { useTransferTools } from "./useTransferTools";
import { useWorkspace } from "./useWorkspace";

export function App() {
  const workspace = useWorkspace();
  const openPage = useOpenPage(workspace);
  const { loading, fatalError, loginShown, authed, completeLogin } = useStartUp(workspace, openPage);
  const { updatePrompt, clearUpdatePrompt } = useUpdateCheck(authed);
  const [sidebarOpen, toggleSidebar] = usePanelPreference(getSidebarOpen, setSidebarOpen);
  const [outlineOpen, toggleOutline] = usePanelPreference(getOutlineOpen, setOutlineOpen);
  const [changePasswordOpen, setChangePasswordOpen] = useState(false);
  const [aboutOpen, setAboutOpen] = useState(false);
  const transferTools = useTransferTools(workspace, openPage);
  const { navigation, treeActions } = workspace;
  const { currentPage } = openPage;

  const { handleCreateRootPage } = treeActions;
  const createPageFromShortcut = useCallback(() => {
    handleCreateRootPage().catch(() => {
      // A failed shortcut is not reported; the page list stays as it was.
    });
  }, [handleCreateRootPage]);
  useGlobalShortcuts(!loginShown, createPageFromShortcut);
  useFlushOnWindowClose(openPage.flushTitle, navigation.currentActiveId);

  const { pageList } = workspace;
  const { activeId } = navigation;
  const pageRefs = useMemo(() => toPageRefs(pageList), [pageList]);
  const backlinks = useMemo(() => (activeId === null ? [] : findBacklinks(activeId, pageList)), [activeId, pageList]);
  const outlineItems = useMemo(() => (currentPage === null ? [] : extractOutline(currentPage.content)), [currentPage]);

  if (fatalError !== null) return <FatalErrorShell message={fatalError} />;
  if (loginShown) return <LoginScreen onSuccess={completeLogin} />;
  // A forced update replaces everything: nothing of the main layout stays mounted.
  if (updatePrompt?.force) {
    return (
      <div className="app-shell">
        <UpdateDialog prompt={updatePrompt} onSkip={clearUpdatePrompt} />
      </div>
    );
  }

  const tools: SidebarTools = {
    openRootCatalog: navigation.toggleRootCatalog,
    backup: transferTools.backup,
    restore: transferTools.restore,
    changePassword: () => setChangePasswordOpen(true),
    about: () => setAboutOpen(true),
  };

  let mainPane: ReactNode;
  if (navigation.mainView === "rootCatalog") {
    mainPane = (
      <RootCatalog
        roots={workspace.tree}
        activeId={navigation.activeId}
        onSelect={navigation.openPage}
        onClose={navigation.closeRootCatalog}
        onReorder={treeActions.handleReorder}
        onAddChild={treeActions.handleCreateChildPage}
      />
    );
  } else if (currentPage !== null) {
    mainPane = (
      <div className="page-body-inner">
        <PageHeader
          icon={currentPage.icon}
          updatedAt={currentPage.updated_at}
          title={openPage.titleText}
          onTitleChange={openPage.changeTitle}
          focusTitle={workspace.newPageId === currentPage.id}
          onTitleFocused={workspace.newPageTitleFocused}
          canGoBack={navigation.canGoBack}
          onGoBack={workspace.goBack}
          onSetIcon={openPage.setIcon}
          onDuplicate={() => void openPage.duplicatePage(currentPage.id)}
          onExportMarkdown={transferTools.exportMarkdown}
          onImportMarkdown={transferTools.importMarkdown}
        />
        <EditorErrorBoundary key={`editor-wrap-${currentPage.id}`}>
          <PageEditor
            key={currentPage.id}
            pageId={currentPage.id}
            contentJson={currentPage.content}
            pageRefs={pageRefs}
            onOpenPage={navigation.openPage}
            onSaveContent={openPage.saveContent}
          />
        </EditorErrorBoundary>
        <BacklinksPanel links={backlinks} onOpen={navigation.openPage} />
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
            tree={workspace.tree}
            search={workspace.search}
            activeId={navigation.activeId}
            loading={loading}
            collapsedIds={treeActions.collapsedIds}
            onSelect={navigation.openPage}
            handlers={treeActions}
            rootCatalogActive={navigation.mainView === "rootCatalog"}
            tools={tools}
          />
        )}
        <div className="content-column">
          <main className="main-pane">{mainPane}</main>
          {currentPage !== null && outlineOpen && (
            <OutlinePanel items={outlineItems} onSelect={(index) => outlineBridge.scrollToHeading(index)} />
          )}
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
      {updatePrompt !== null && <UpdateDialog prompt={updatePrompt} onSkip={clearUpdatePrompt} />}
    </div>
  );
}
