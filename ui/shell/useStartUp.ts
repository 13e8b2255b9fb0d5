// Which screen the root may show, and the start-up sequence that runs once
// the session is admitted: the welcome page on an empty table, the page list
// with every parent collapsed, and the start page opened.
import { useEffect, useRef, useState } from "react";
import { errorMessage, isDesktopShell } from "../host";
import { collectParentIds } from "../sidebar/collapsedIds";
import { ensureWelcomePage, getPage, pickStartPage } from "../store";
import { finishInterruptedRestores } from "../transfer/interruptedRestores";
import type { OpenPage } from "./useOpenPage";
import type { Workspace } from "./useWorkspace";

const outsideDesktopShellMessage = "启动桌面应用以启用 SQLite 本地持久化。";

export interface StartUp {
  loading: boolean;
  /** The error that replaces the whole window, or null. */
  fatalError: string | null;
  loginShown: boolean;
}

export function useStartUp(workspace: Workspace, { showLoadedPage }: OpenPage, authed: boolean): StartUp {
  const [loading, setLoading] = useState(true);
  const [fatalError, setFatalError] = useState<string | null>(null);
  // React runs effects twice in development; the start-up must not.
  const startUpBegun = useRef(false);
  const { reloadPages } = workspace;
  const { setActiveId } = workspace.navigation;
  const { setCollapsedIds } = workspace.treeActions;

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
      // Before the pages show: a restore killed after storing its pages still owes them their files.
      await finishInterruptedRestores().catch((failure: unknown) => {
        console.error("finishInterruptedRestores failed", failure);
      });
      try {
        // Both read the whole page list; asked for together they share one
        // listing. Only a welcome page just written needs a second one.
        const [welcome, listed] = await Promise.all([ensureWelcomePage(), reloadPages()]);
        const pages = welcome === null ? listed : await reloadPages();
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

  const loginShown = fatalError === null && isDesktopShell() && !authed;
  return { loading, fatalError, loginShown };
}
