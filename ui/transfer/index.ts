export type { EditorAccess } from "./editorAccess";
export { exportMarkdown, type ExportMarkdownApp } from "./exportMarkdownFlow";
export { importMarkdown, type ImportMarkdownApp } from "./importMarkdownFlow";
export { backUpEverything, restoreEverything, type BackupApp, type RestoreApp } from "./restoreFlow";
