// The buttons of import, export, backup and restore (the sidebar's and the
// page toolbar's), joined to the transfer flows: the flows get the editor's
// bridge and the root's state they read and set.
import { editorBridge } from "../editor/page/editorBridge";
import { handleBackup, handleExportMarkdown, handleImportMarkdown, handleRestore } from "../transfer";
import type { OpenPage } from "./useOpenPage";
import type { Workspace } from "./useWorkspace";

export interface TransferTools {
  backup(): void;
  restore(): void;
  exportMarkdown(): void;
  importMarkdown(): void;
}

export function useTransferTools({ navigation, reloadPages }: Workspace, openPage: OpenPage): TransferTools {
  const { currentPage, titleText, showLoadedPage, flushTitle } = openPage;
  // A title still waiting to be saved is queued with the page's writes now,
  // so the editor's flush waits for it too: the backup holds it, and it
  // cannot land on a restored or imported page afterwards.
  return {
    backup() {
      flushTitle();
      void handleBackup({ editor: editorBridge });
    },
    restore() {
      flushTitle();
      void handleRestore({
        editor: editorBridge,
        reloadPages,
        showStartPage(id, page) {
          navigation.startOver(id);
          // The same id may now be another page, so the record is shown even when the id did not change.
          if (id !== null) showLoadedPage(id, page);
        },
      });
    },
    exportMarkdown() {
      void handleExportMarkdown({ editor: editorBridge, currentPage, titleText });
    },
    importMarkdown() {
      flushTitle();
      void handleImportMarkdown({
        editor: editorBridge,
        activeId: navigation.activeId,
        currentPage,
        mainView: navigation.mainView,
        reloadPages,
        markTitleEditedByHand: openPage.markTitleEditedByHand,
        skipNextPageLoad: openPage.skipNextPageLoad,
        pushHistory: navigation.pushHistory,
        showImportedPage(page, title) {
          navigation.showEditorPage(page.id);
          openPage.showPage(page, title);
        },
      });
    },
  };
}
