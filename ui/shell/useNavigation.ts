// The navigation state of the root: the active page, the view of the main
// pane and the back history. The operations read the latest active page and
// view from refs that change together with the state, so two navigations in
// one tick, or a callback made long ago, never act on stale values.
import { useCallback, useRef, useState } from "react";
import { appendHistoryEntry, takeBackStep, type HistoryEntry, type MainView } from "./backHistory";

export interface Navigation {
  mainView: MainView;
  activeId: string | null;
  canGoBack: boolean;
  /** The active page as of the last navigation, also before the next render. */
  currentActiveId(): string | null;
  /** Changes the active page without a history entry (start-up, a deleted page). */
  setActiveId(id: string | null): void;
  /** Records the state being left; does nothing while a Back step is applied. */
  pushHistory(): void;
  openPage(id: string): void;
  closeRootCatalog(): void;
  toggleRootCatalog(): void;
  /** Returns to the newest entry that can still be shown, given the ids of the pages that exist. */
  goBack(existingIds: ReadonlySet<string>): void;
  /** Shows the editor view on the page without a history entry (an imported page). */
  showEditorPage(id: string): void;
  /** Shows the editor view on the page (none for null) with an empty back history, as after a restore. */
  startOver(id: string | null): void;
}

export function useNavigation(): Navigation {
  const [mainView, setMainViewState] = useState<MainView>("editor");
  const [activeId, setActiveIdState] = useState<string | null>(null);
  const [canGoBack, setCanGoBack] = useState(false);
  const latest = useRef<{ mainView: MainView; activeId: string | null }>({ mainView: "editor", activeId: null });
  const history = useRef<HistoryEntry[]>([]);
  const navigatingBack = useRef(false);

  const setMainView = useCallback((view: MainView) => {
    latest.current.mainView = view;
    setMainViewState(view);
  }, []);

  const setActiveId = useCallback((id: string | null) => {
    latest.current.activeId = id;
    setActiveIdState(id);
  }, []);

  const currentActiveId = useCallback(() => latest.current.activeId, []);

  const pushHistory = useCallback(() => {
    if (navigatingBack.current) return;
    const { mainView: view, activeId: pageId } = latest.current;
    history.current = appendHistoryEntry(history.current, { mainView: view, pageId });
    setCanGoBack(true);
  }, []);

  const openPage = useCallback(
    (id: string) => {
      if (latest.current.mainView === "editor" && latest.current.activeId === id) return;
      pushHistory();
      setMainView("editor");
      setActiveId(id);
    },
    [pushHistory, setMainView, setActiveId],
  );

  const closeRootCatalog = useCallback(() => {
    if (latest.current.mainView === "rootCatalog") pushHistory();
    setMainView("editor");
  }, [pushHistory, setMainView]);

  const toggleRootCatalog = useCallback(() => {
    if (latest.current.mainView === "rootCatalog") {
      closeRootCatalog();
      return;
    }
    pushHistory();
    setMainView("rootCatalog");
  }, [closeRootCatalog, pushHistory, setMainView]);

  const goBack = useCallback(
    (existingIds: ReadonlySet<string>) => {
      const { target, remaining } = takeBackStep(history.current, existingIds);
      history.current = remaining;
      setCanGoBack(remaining.length > 0);
      if (target === null) return;
      navigatingBack.current = true;
      setMainView(target.mainView);
      if (target.mainView === "editor") setActiveId(target.pageId);
      // Whatever the step sets off in its own microtasks must not record the
      // step as a new entry; later navigations record again.
      queueMicrotask(() => {
        navigatingBack.current = false;
      });
    },
    [setMainView, setActiveId],
  );

  const showEditorPage = useCallback(
    (id: string) => {
      setMainView("editor");
      setActiveId(id);
    },
    [setMainView, setActiveId],
  );

  const startOver = useCallback(
    (id: string | null) => {
      // The pages the history named may be gone or be other pages now.
      history.current = [];
      setCanGoBack(false);
      setMainView("editor");
      setActiveId(id);
    },
    [setMainView, setActiveId],
  );

  return {
    mainView,
    activeId,
    canGoBack,
    currentActiveId,
    setActiveId,
    pushHistory,
    openPage,
    closeRootCatalog,
    toggleRootCatalog,
    goBack,
    showEditorPage,
    startOver,
  };
}
