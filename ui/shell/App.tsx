// The root of the interface: which screen shows (fatal error, login, forced
// update, main layout) and the state the main layout is drawn from. The
// state lives in the hooks: the workspace (pages, tree, search, navigation),
// the open page, the start-up and the update check.
import { lazy, Suspense, useCallback, useEffect, useMemo } from "react";
import { LoginScreen } from "../auth/LoginScreen";
import { findBacklinks } from "../editor/outline/backlinks";
import { extractOutline } from "../editor/outline/extractOutline";
import { toPageRefs } from "../store";
import { UpdateDialog, useUpdateCheck } from "../update";
import { FatalErrorShell } from "./FatalErrorShell";
import { getOutlineOpen, getSidebarOpen, setOutlineOpen, setSidebarOpen } from "./preferences";
import { useGlobalShortcuts } from "./useGlobalShortcuts";
import { useOpenPage } from "./useOpenPage";
import { usePanelPreference } from "./usePanelPreference";
import { useFlushOnWindowClose } from "./useFlushOnWindowClose";
import { useSession } from "./useSession";
import { useStartUp } from "./useStartUp";
import { useTransferTools } from "./useTransferTools";
import { useWorkspace } from "./useWorkspace";

// The login screen needs none of the main layout's code (the editor and its
// grammars above all), so that comes in a chunk of its own: fetched when the
// user starts typing into the login form, shown once the session is admitted.
const loadMainLayout = () => import("./MainLayout");
const MainLayout = lazy(() => loadMainLayout().then((module) => ({ default: module.MainLayout })));

function usePrefetchOnFirstInput(active: boolean): void {
  useEffect(() => {
    if (!active) return;
    const prefetch = () => void loadMainLayout();
    document.addEventListener("input", prefetch, { capture: true, once: true });
    return () => document.removeEventListener("input", prefetch, { capture: true });
  }, [active]);
}

export function App() {
  const { authed, completeLogin } = useSession();
  const workspace = useWorkspace(authed);
  const openPage = useOpenPage(workspace);
  const { loading, fatalError, loginShown } = useStartUp(workspace, openPage, authed);
  const { updatePrompt, clearUpdatePrompt } = useUpdateCheck(authed);
  const [sidebarOpen, toggleSidebar] = usePanelPreference(getSidebarOpen, setSidebarOpen);
  const [outlineOpen, toggleOutline] = usePanelPreference(getOutlineOpen, setOutlineOpen);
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
  usePrefetchOnFirstInput(loginShown);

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

  return (
    <Suspense fallback={<div className="app-shell" />}>
      <MainLayout
        workspace={workspace}
        openPage={openPage}
        transferTools={transferTools}
        loading={loading}
        sidebarOpen={sidebarOpen}
        toggleSidebar={toggleSidebar}
        outlineOpen={outlineOpen}
        toggleOutline={toggleOutline}
        pageRefs={pageRefs}
        backlinks={backlinks}
        outlineItems={outlineItems}
        updatePrompt={updatePrompt}
        clearUpdatePrompt={clearUpdatePrompt}
      />
    </Suspense>
  );
}
