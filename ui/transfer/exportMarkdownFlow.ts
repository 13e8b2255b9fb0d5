import { untitledTitle, type Page } from "../store";
import { flushEditorSave, type EditorAccess } from "./editorAccess";
import { pageToMarkdown } from "./markdownExport";
import { countContentBlocks, parseStoredDoc } from "./storedDoc";
import { confirmChoice, showMessage } from "./transferDialogs";

export interface ExportMarkdownApp {
  editor: EditorAccess;
  currentPage: Page | null;
  /** The title input's text, which may be ahead of the stored title. */
  titleText: string;
}

/** The title as a file name: characters no file system takes become "_". */
export function markdownFileName(title: string): string {
  return `${(title.trim() || untitledTitle).replace(/[\\/:*?"<>|]/g, "_")}.md`;
}

/** Saves the open page as a Markdown file chosen by the user. */
export async function exportMarkdown(app: ExportMarkdownApp): Promise<void> {
  const page = app.currentPage;
  if (page === null) return;
  const files = await import("./markdownFiles");
  await flushEditorSave(app.editor);
  // A body the editor could not read is exported as stored.
  const content = app.editor.getContentJson?.() ?? page.content;
  const doc = parseStoredDoc(content);
  if (doc === null) {
    await showMessage(
      "无法读取当前页面正文（数据格式异常）。请稍等编辑器加载完成，或在正文里输入几个字后再试。",
      "无法导出",
      "error",
    );
    return;
  }
  const blocks = countContentBlocks(doc);
  const markdown = pageToMarkdown(app.titleText, content);
  if (blocks === 0) {
    const goOn = await confirmChoice(
      "当前页面正文为空（或无法解析），导出的文件可能只有标题。\n\n仍要导出吗？",
      "正文为空",
      "warning",
      ["仍要导出", "取消"],
    );
    if (!goOn) return;
  }
  const result = await files.saveTextWithDialog(markdownFileName(app.titleText), markdown);
  if (result.ok) {
    await showMessage(`已保存 ${result.bytes} 字节（约 ${blocks} 个内容块）\n\n${result.path}`, "导出成功", "info");
  }
}
