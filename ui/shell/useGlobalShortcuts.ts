import { useEffect } from "react";
import { useLatest } from "../common/useLatest";

/**
 * The window-wide shortcuts: Ctrl/Cmd+N for a new page and Ctrl/Cmd+K for the
 * sidebar's search box, wherever the focus is and on every key repeat. The
 * listener is installed once; `enabled` turns it off behind the login screen.
 */
export function useGlobalShortcuts(enabled: boolean, onNewPage: () => void): void {
  const enabledRef = useLatest(enabled);

  useEffect(() => {
    function onKeyDown(event: KeyboardEvent) {
      if (!enabledRef.current || !(event.ctrlKey || event.metaKey)) return;
      const key = event.key.toLowerCase();
      if (key === "n") {
        event.preventDefault();
        onNewPage();
      } else if (key === "k") {
        event.preventDefault();
        document.querySelector<HTMLElement>(".sidebar-search")?.focus();
      }
    }
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [onNewPage, enabledRef]);
}
