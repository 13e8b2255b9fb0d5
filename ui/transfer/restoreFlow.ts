import { getPage, pickStartPage, type Page } from "../store";
import { exportBackup, restoreBackup } from "./backupFlows";
import { flushEditorSave, withEditorLocked, type EditorAccess } from "./editorAccess";
import { confirmChoice, showMessage } from "./transferDialogs";

export interface BackupApp {
  editor: EditorAccess;
}

export interface RestoreApp extends BackupApp {
  reloadPages(): Promise<Page[]>;
  /** Empties the back history and shows the editor view on the page (null: no page), with its record and title. */
  showStartPage(id: string | null, page: Page | null): void;
}

/** Backs everything up once the editor's last edit is stored. */
export async function backUpEverything(app: BackupApp): Promise<void> {
  await flushEditorSave(app.editor);
  await exportBackup();
}

/**
 * After the confirmation, replaces every page by a backup's and opens the
 * start page of the new list. The editor takes no input meanwhile.
 */
export async function restoreEverything(app: RestoreApp): Promise<void> {
  const confirmed = await confirmChoice(
    "还原将用备份中的笔记替换当前全部数据（含图片与附件），此操作不可撤销。\n\n确定继续吗？",
    "从备份还原",
    "warning",
    ["开始还原", "取消"],
  );
  if (!confirmed) return;
  await flushEditorSave(app.editor);
  const restored = await withEditorLocked(app.editor, async () => {
    const result = await restoreBackup();
    if (result === null) return null;
    const startId = pickStartPage(await app.reloadPages());
    app.showStartPage(startId, startId === null ? null : await getPage(startId));
    return result;
  });
  if (restored === null) return;
  const { missingFiles } = restored;
  const note = missingFiles > 0 ? `\n\n有 ${missingFiles} 个图片/附件在备份中未找到，已保留原文路径。` : "";
  await showMessage(`已还原 ${restored.pages.length} 个页面。${note}`, "还原成功", missingFiles > 0 ? "warning" : "info");
}
