import { exportMarkdown, type ExportMarkdownApp } from "./exportMarkdownFlow";
import { importMarkdown, type ImportMarkdownApp } from "./importMarkdownFlow";
import { runReportingToConsole } from "./reportFailure";
import { backUpEverything, restoreEverything, type BackupApp, type RestoreApp } from "./restoreFlow";

export type { EditorAccess } from "./editorAccess";
export type { BackupApp, ExportMarkdownApp, ImportMarkdownApp, RestoreApp };

// The handlers behind the sidebar's backup and restore buttons and the page
// toolbar's Markdown buttons; none of them rejects.

export function handleBackup(app: BackupApp): Promise<void> {
  return runReportingToConsole("handleBackup", () => backUpEverything(app));
}

export function handleRestore(app: RestoreApp): Promise<void> {
  return runReportingToConsole("handleRestore", () => restoreEverything(app));
}

export function handleExportMarkdown(app: ExportMarkdownApp): Promise<void> {
  return runReportingToConsole("handleExportMarkdown", () => exportMarkdown(app));
}

export function handleImportMarkdown(app: ImportMarkdownApp): Promise<void> {
  return runReportingToConsole("handleImportMarkdown", () => importMarkdown(app));
}
