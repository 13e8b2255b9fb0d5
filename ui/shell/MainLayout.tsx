// The main layout: sidebar or catalogue, the open page with its editor, the
// outline and the dialogs. It is the bulk of the interface's code (the
// editor, its highlighting grammars), so the root loads it apart from the
// login screen, once the session is admitted.
import { useState, type ReactNode } from "react";
import { ChangePasswordModal } from "../auth";
import {
  BacklinksPanel,
  EditorErrorBoundary,
  OutlinePanel,
  outlineBridge,
  PageEditor,
  PageHeader,
  type Backlink,
  type OutlineItem,
} from "../editor";
import { RootCatalog, Sidebar, type SidebarTools } from "../sidebar";
import type { PageRef } from "../store";
import { UpdateDialog, type UpdatePrompt } from "../update";
import { AboutDialog } from "./AboutDialog";
import { AppBottomBar } from "./AppBottomBar";
import type { OpenPage } from "./useOpenPage";
import type { TransferTools } from "./useTransferTools";
import type { Workspace } from "./useWorkspace";

export interface MainLayoutProps {
  workspace: Workspace;
  openPage: OpenPage;
  transferTools: TransferTools;
  loading: boolean;
  sidebarOpen: boolean;
  toggleSidebar: () => void;
  outlineOpen: boolean;
  toggleOutline: () => void;
  pageRefs: PageRef[];
  backlinks: readonly Backlink[];
  outlineItems: readonly OutlineItem[];
  updatePrompt: UpdatePrompt | null;
  clearUpdatePrompt: () => void;
}

export function MainLayout({
  workspace,
  openPage,
  transferTools,
  loading,
  sidebarOpen,
  toggleSidebar,
  outlineOpen,
  toggleOutline,
  pageRefs,
  backlinks,
  outlineItems,
  updatePrompt,
  clearUpdatePrompt,
}: MainLayoutProps) {
  const [changePasswordOpen, setChangePasswordOpen] = useState(false);
  const [aboutOpen, setAboutOpen] = useState(false);
  const { navigation, treeActions } = workspace;
  const { currentPage } = openPage;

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
