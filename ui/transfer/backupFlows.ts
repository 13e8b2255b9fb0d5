import { errorMessage } from "../host";
import { readWholeFile, writeWholeFile } from "../media/hostFiles";
import { listPages, replaceAllPages, type Page } from "../store";
import { archiveEntry, manifestSizeCap, openArchive, readEntry } from "./archiveEntries";
import { backupManifestName } from "./archiveNames";
import { manifestPages } from "./backupManifest";
import { buildBackupArchive } from "./buildBackupArchive";
import { restorePageFiles } from "./restoreArchiveFiles";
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
    const archive = await buildBackupArchive(pages);
    await writeWholeFile(path, archive);
    const size = (archive.byteLength / 1024).toFixed(1);
    await showMessage(`已导出 ${pages.length} 个页面及附件。\n\n${path}\n\n大小约 ${size} KB`, "备份成功", "info");
    return true;
  } catch (error) {
    await showMessage(`备份失败：${errorMessage(error)}`, "备份失败", "error").catch(() => undefined);
    return false;
  }
}

const manifestText = new TextDecoder("utf-8");

/** Replaces every page by a chosen archive's pages; the restored pages, or null when nothing was restored. */
export async function restoreBackup(): Promise<Page[] | null> {
  let path: string | null;
  try {
    path = await chooseOneFile("选择备份文件", [backupFilter]);
  } catch (error) {
    console.error("restoreBackup failed", error);
    return null;
  }
  if (path === null) return null;
  try {
    const zip = await openArchive(await readWholeFile(path));
    const entry = archiveEntry(zip, backupManifestName);
    if (entry === null) {
      await showMessage("无效的备份：缺少 manifest.json", restoreFailedTitle, "error");
      return null;
    }
    const manifest: unknown = JSON.parse(manifestText.decode(await readEntry(entry, manifestSizeCap)));
    const pages = manifestPages(manifest);
    if (pages === null) {
      await showMessage("备份文件格式不受支持。", restoreFailedTitle, "error");
      return null;
    }
    const restored = await restorePageFiles(zip, pages);
    await replaceAllPages(restored);
    return restored;
  } catch (error) {
    await showMessage(`还原失败：${errorMessage(error)}`, restoreFailedTitle, "error").catch(() => undefined);
    return null;
  }
}
