import { errorMessage } from "../host";
import { listPages, replaceAllPages, type Page } from "../store";
import { finishStaging, readBackupManifest, recordMoves, stageBackupEntries, writeBackupArchive } from "./archiveHost";
import { manifestPages } from "./backupManifest";
import { prepareBackup } from "./backupContents";
import { planRestore, referencedArchiveNames } from "./restoreArchiveFiles";
import { chooseOneFile, chooseSavePath, showMessage } from "./transferDialogs";

const backupFilter = { name: "Papyra 备份", extensions: ["zip"] };
const restoreFailedTitle = "还原失败";

const twoDigits = (value: number) => String(value).padStart(2, "0");

/** "papyra-backup-YYYYMMDD-HHmm.zip" in local time. */
export function backupFileName(now: Date): string {
  const date = `${now.getFullYear()}${twoDigits(now.getMonth() + 1)}${twoDigits(now.getDate())}`;
  return `papyra-backup-${date}-${twoDigits(now.getHours())}${twoDigits(now.getMinutes())}.zip`;
}

/** Writes every page and its stored files to a chosen archive; true when one was written. */
export async function exportBackup(): Promise<boolean> {
  let pages: Page[];
  let path: string | null;
  try {
    pages = await listPages();
    if (pages.length === 0) {
      await showMessage("当前没有任何笔记，无需备份。", "备份", "info");
      return false;
    }
    path = await chooseSavePath("导出完整备份", backupFileName(new Date()), [backupFilter]);
  } catch (error) {
    console.error("exportBackup failed", error);
    return false;
  }
  if (path === null) return false;
  try {
    const { manifest, files } = await prepareBackup(pages);
    const bytes = await writeBackupArchive(path, manifest, files);
    const size = (bytes / 1024).toFixed(1);
    await showMessage(`已导出 ${pages.length} 个页面及附件。\n\n${path}\n\n大小约 ${size} KB`, "备份成功", "info");
    return true;
  } catch (error) {
    await showMessage(`备份失败：${errorMessage(error)}`, "备份失败", "error").catch(() => undefined);
    return false;
  }
}

export interface RestoredBackup {
  pages: Page[];
  /** Images, attachments and covers the pages refer to that the archive lacks. */
  missingFiles: number;
}

function parseManifest(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    throw new Error("manifest.json 不是有效的 JSON");
  }
}

/**
 * Replaces every page by a chosen archive's pages; null when nothing was
 * restored. The host extracts and checks the files the pages name into a
 * staging folder; they move to their places only once the pages are in the
 * table, and a restore that fails before that discards them. The moves are
 * recorded before the pages are stored: a kill between the two is settled at
 * the next start (`finishInterruptedRestores`).
 */
export async function restoreBackup(): Promise<RestoredBackup | null> {
  let path: string | null;
  try {
    path = await chooseOneFile("选择备份文件", [backupFilter]);
  } catch (error) {
    console.error("restoreBackup failed", error);
    return null;
  }
  if (path === null) return null;
  try {
    const text = await readBackupManifest(path);
    if (text === null) {
      await showMessage("无效的备份：缺少 manifest.json", restoreFailedTitle, "error");
      return null;
    }
    const pages = manifestPages(parseManifest(text));
    if (pages === null) {
      await showMessage("备份文件格式不受支持。", restoreFailedTitle, "error");
      return null;
    }
    const staged = await stageBackupEntries(path, referencedArchiveNames(pages));
    let plan;
    try {
      plan = await planRestore(pages, staged.files);
      await recordMoves(staged.folder, plan.moves);
      await replaceAllPages(plan.pages);
    } catch (error) {
      await finishStaging(staged.folder, []).catch(() => undefined);
      throw error;
    }
    let { missingFiles } = plan;
    try {
      await finishStaging(staged.folder, plan.moves);
    } catch (error) {
      // The pages are in place already; what did not move is missing.
      console.error("restoreBackup could not move its files", error);
      missingFiles += plan.moves.length;
    }
    return { pages: plan.pages, missingFiles };
  } catch (error) {
    await showMessage(`还原失败：${errorMessage(error)}`, restoreFailedTitle, "error").catch(() => undefined);
    return null;
  }
}
