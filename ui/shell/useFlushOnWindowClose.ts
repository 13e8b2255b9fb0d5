// Closing the window writes what the page still holds first: the pending
// title and the pending body save. The host waits for this (briefly) before
// the window goes and the program exits.
import { useEffect } from "react";
import { useLatest } from "../common/useLatest";
import { editorBridge } from "../editor/page/editorBridge";
import { isDesktopShell, onCloseRequested } from "../host";
import { pageWritesSettled } from "../store";

export function useFlushOnWindowClose(flushTitle: () => void, currentActiveId: () => string | null): void {
  const latestFlushTitle = useLatest(flushTitle);
  useEffect(() => {
    if (!isDesktopShell()) return undefined;
    return onCloseRequested(async () => {
      latestFlushTitle.current();
      await editorBridge.flushPendingSave?.();
      const pageId = currentActiveId();
      if (pageId !== null) await pageWritesSettled(pageId);
    });
  }, [currentActiveId, latestFlushTitle]);
}
