import {
  createPage,
  deletePageTree,
  emptyDocJson,
  getPage,
  setPageTitle,
  stageContent,
  type Page,
  type StagedContent,
} from "../store";
import { flushEditorSave, withEditorLocked, type EditorAccess } from "./editorAccess";
import { markdownTitle, titleFromMarkdownFilePath } from "./markdownBlocks";
import { firstLine } from "./markdownLines";
import type { PickedMarkdownFile } from "./markdownFiles";
import { confirmChoice, showMessage } from "./transferDialogs";

export interface ImportMarkdownApp {
  editor: EditorAccess;
  activeId: string | null;
  currentPage: Page | null;
  mainView: string;
  reloadPages(): Promise<unknown>;
  /** Keeps the automatic title from replacing the imported one while the page stays open. */
  markTitleEditedByHand(): void;
  /** The next activation shows the page given here instead of loading it. */
  skipNextPageLoad(): void;
  pushHistory(): void;
  /** Shows the page in the editor view as the active page, with the title in the title input. */
  showImportedPage(page: Page, title: string): void;
}

const overwriteLabel = "覆盖当前页";

type MarkdownFiles = typeof import("./markdownFiles");

function twoFrames(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve())));
}

/**
 * Reads a Markdown file into a new page beside the open one, or over the open
 * page's body. Over the open page, the editor takes no input from the answer
 * until it shows the imported body: nothing typed meanwhile is saved over it.
 */
export async function importMarkdown(app: ImportMarkdownApp): Promise<void> {
  const files = await import("./markdownFiles");
  const picked = await files.pickMarkdownFile();
  if (picked === null) return;
  const open = app.activeId !== null && app.currentPage !== null ? app.currentPage : null;
  const overwrite =
    open !== null &&
    (await confirmChoice(
      "默认在侧栏新建一页并导入。\n\n若要替换当前页正文（不可撤销），请点「覆盖当前页」。",
      "导入 Markdown",
      "info",
      [overwriteLabel, "新建页面"],
    ));
  if (!overwrite) {
    await importInto(app, files, picked, open?.parent_id ?? null, null);
    return;
  }
  // What was typed before the answer stays on the page if the import ends early.
  await flushEditorSave(app.editor);
  await withEditorLocked(app.editor, () => importInto(app, files, picked, open.parent_id, open.id));
}

/** Into the open page `overwriteId`, or into a new page under `parentId` when it is null. */
async function importInto(
  app: ImportMarkdownApp,
  files: MarkdownFiles,
  picked: PickedMarkdownFile,
  parentId: string | null,
  overwriteId: string | null,
): Promise<void> {
  const overwrite = overwriteId !== null;
  const title = markdownTitle(firstLine(picked.bytes)) || titleFromMarkdownFilePath(picked.filePath);

  let target: string;
  if (overwriteId !== null) {
    target = overwriteId;
    app.markTitleEditedByHand();
  } else {
    target = (await createPage(parentId)).id;
  }
  await setPageTitle(target, title);

  // The body goes to the database in pieces as it is converted, and becomes
  // the page's only once the whole conversion has succeeded.
  const staged = await stageContent(target);
  let imported: StoredImport | null;
  try {
    imported = await storeImported(app, files, picked, staged, target, overwrite);
  } finally {
    await staged.discard().catch(() => {});
  }
  if (imported === null) return;
  const { content, missingAssets: missing } = imported;

  const now = Date.now();
  const page: Page =
    imported.page !== null
      ? { ...imported.page, title, updated_at: now }
      : {
          id: target,
          title,
          content,
          parent_id: parentId,
          sort_order: 0,
          is_pinned: false,
          icon: null,
          cover: null,
          created_at: now,
          updated_at: now,
        };

  app.markTitleEditedByHand();
  if (target !== app.activeId) app.skipNextPageLoad();
  if (target !== app.activeId || app.mainView !== "editor") app.pushHistory();
  app.showImportedPage(page, title);
  await twoFrames();
  const apply = app.editor.applyContentJson;
  if (apply !== null) apply(content);

  const done = overwrite ? "已覆盖当前页面内容。" : `已新建页面「${title}」并完成导入。`;
  const note = missing > 0 ? `\n\n有 ${missing} 个图片/附件未找到（路径无效或文件不存在），已保留原文路径。` : "";
  await showMessage(done + note, "导入成功", missing > 0 ? "warning" : "info");
}

interface StoredImport {
  /** The stored page as read back, null when it could not be read. */
  page: Page | null;
  content: string;
  missingAssets: number;
}

/** Converts and stores the body; null when it had no content (the user is told, a new page removed). */
async function storeImported(
  app: ImportMarkdownApp,
  files: MarkdownFiles,
  picked: PickedMarkdownFile,
  staged: StagedContent,
  target: string,
  overwrite: boolean,
): Promise<StoredImport | null> {
  const imported = await files.importMarkdownToContent(target, picked.bytes, picked.mdDir, (piece) => staged.add(piece));
  if (!imported.hasContent) {
    await showMessage("Markdown 解析后没有正文内容，请检查文件是否为空或格式是否支持。", "导入失败", "error");
    if (!overwrite) {
      await deletePageTree(target);
      await app.reloadPages();
    }
    return null;
  }

  // The open page's pending save lands before the imported body, never after it.
  await flushEditorSave(app.editor);
  await staged.store();
  await app.reloadPages();

  // The page's text comes back from the database: the import never held it whole.
  const page = await getPage(target).catch(() => null);
  const content = page?.content ?? (await staged.text()) ?? emptyDocJson;
  return { page, content, missingAssets: imported.missingAssets };
}
