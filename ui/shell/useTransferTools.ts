// The sidebar's backup and restore buttons, joined to the transfer flows: the
// flows get the editor's bridge and, for a restore, the root's way to start
// over on the restored pages.
import { useCallback } from "react";
import { editorBridge } from "../editor/page/editorBridge";
import { handleBackup, handleRestore } from "../transfer";
import type { OpenPage } from "./useOpenPage";
import type { Workspace } from "./useWorkspace";

export function useTransferTools({ navigation, reloadPages }: Workspace, { showLoadedPage }: OpenPage) {
  const { startOver } = navigation;
  const backup = useCallback(() => {
    void handleBackup({ editor: editorBridge });
  }, []);
  const restore = useCallback(() => {
    void handleRestore({
      editor: editorBridge,
      reloadPages,
      showStartPage(id, page) {
        startOver(id);
        // The same id may now be another page, so the record is shown even when the id did not change.
        if (id !== null) showLoadedPage(id, page);
      },
    });
  }, [reloadPages, startOver, showLoadedPage]);
  return { backup, restore };
}
