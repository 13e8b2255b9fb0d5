// The buttons of import, export, backup and restore (the sidebar's and the
// page toolbar's), joined to the transfer flows: the flows get the editor's
// bridge and the root's state they read and set. The flows (the archive
// library, the Markdown conversions) are loaded when a button is first used.
import { editorBridge } from "../editor/page/editorBridge";
import type { OpenPage } from "./useOpenPage";
import type { Workspace } from "./useWorkspace";

export interface TransferTools {
  backup(): void;
  restore(): void;
  exportMarkdown(): void;
  importMarkdown(): void;
}

type TransferModule = typeof import("../transfer");

// The flows report their own failures; this reports a module that did not load.
function withTransfer(name: string, run: (transfer: TransferModule) => Promise<void>): void {
  void import("../transfer").then(run, (error: unknown) => console.error(`${name} failed`, error));
}

export function useTransferTools({ navigation, reloadPages }: Workspace, openPage: OpenPage): TransferTools {
  const { currentPage, titleText, showLoadedPage, flushTitle } = openPage;
  // A title still waiting to be saved is queued with the page's writes now,
  // so the editor's flush waits for it too: the backup holds it, and it
  // cannot land on a restored or imported page afterwards.
  return {
    backup() {
      flushTitle();
      withTransfer("handleBackup", (transfer) => transfer.handleBackup({ editor: editorBridge }));
    },
    restore() {
      flushTitle();
      withTransfer("handleRestore", (transfer) =>
        transfer.handleRestore({
          editor: editorBridge,
          reloadPages,
          showStartPage(id, page) {
            navigation.startOver(id);
            // The same id may now be another page, so the record is shown even when the id did not change.
            if (id !== null) showLoadedPage(id, page);
          },
        }),
      );
    },
    exportMarkdown() {
      withTransfer("handleExportMarkdown", (transfer) =>
        transfer.handleExportMarkdown({ editor: editorBridge, currentPage, titleText }),
      );
    },
    importMarkdown() {
      flushTitle();
      withTransfer("handleImportMarkdown", (transfer) =>
        transfer.handleImportMarkdown({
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
        }),
      );
    },
  };
}
