import JSZip from "jszip";
import { readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { editorBridge } from "../editor";
import { mountPageEditor } from "../editor/testing/pageEditorHost";
import { listPages, setPageContent } from "../store";
import { page, seedPages, watchHostCalls } from "../store/testing/pageTable";
import type { DialogAnswer } from "../test/headlessHost";
import { exportMarkdown, markdownFileName } from "./exportMarkdownFlow";
import { backUpEverything, restoreEverything } from "./restoreFlow";
import { noEditor } from "./testing/fakeApp";
import { fileDialogsShown, hostPerTest, messagesShown } from "./testing/transferHost";

const { startIn } = hostPerTest();

const pageId = "1c2d3e4f-5555-4e6f-8a70-000000000001";
const doc = (...content: object[]) => JSON.stringify({ type: "doc", content });
const paragraph = (text?: string) => (text === undefined ? { type: "paragraph" } : { type: "paragraph", content: [{ type: "text", text }] });

describe("exportMarkdown", () => {
  it("writes the editor's document with a byte-order mark and reports its size", async () => {
    const dir = await startIn((h) => [{ save: join(h, "out.md") }, { message: "确定" }]);
    const stored = page(pageId, { content: doc(paragraph("旧")) });
    const calls = watchHostCalls();
    await exportMarkdown({
      editor: { ...noEditor(), getContentJson: () => doc(paragraph("新的"), { type: "horizontalRule" }) },
      currentPage: stored,
      titleText: "标题: a/b",
    });
    const file = join(dir, "out.md");
    expect(readFileSync(file, "utf8")).toBe("\uFEFF# 标题: a/b\n\n新的\n\n---\n");
    expect(fileDialogsShown(calls)).toEqual([
      {
        cmd: "plugin:dialog|save",
        options: { title: "导出 Markdown", defaultPath: "标题_ a_b.md", filters: [{ name: "Markdown", extensions: ["md", "markdown"] }] },
      },
    ]);
    expect(messagesShown(calls)).toEqual([
      { message: `已保存 ${statSync(file).size - 3} 字节（约 2 个内容块）\n\n${file}`, title: "导出成功", kind: "info" },
    ]);
  });

  it("asks before exporting an empty body, and writes the title alone when told to", async () => {
    const dir = await startIn((h) => [{ message: "取消" }, { message: "仍要导出" }, { save: join(h, "empty.md") }, { message: "确定" }]);
    const current = page(pageId, { content: doc(paragraph(), paragraph()) });
    const calls = watchHostCalls();
    await exportMarkdown({ editor: noEditor(), currentPage: current, titleText: "" });
    expect(fileDialogsShown(calls)).toEqual([]);
    await exportMarkdown({ editor: noEditor(), currentPage: current, titleText: "" });
    expect(readFileSync(join(dir, "empty.md"), "utf8")).toBe("\uFEFF# 无标题\n");
    const [ask] = messagesShown(calls);
    expect(ask).toEqual({
      message: "当前页面正文为空（或无法解析），导出的文件可能只有标题。\n\n仍要导出吗？",
      title: "正文为空",
      kind: "warning",
      buttons: ["仍要导出", "取消"],
    });
  });

  it.each<[string, DialogAnswer[], string, { message: unknown; title: string; kind: string }[]]>([
    [
      "content that is no document",
      [{ message: "确定" }],
      "{broken",
      [{ message: "无法读取当前页面正文（数据格式异常）。请稍等编辑器加载完成，或在正文里输入几个字后再试。", title: "无法导出", kind: "error" }],
    ],
    [
      "a file that cannot be written",
      [{ save: "/proc/papyra-cannot.md" }, { message: "确定" }],
      doc(paragraph("x")),
      [{ message: expect.stringMatching(/^无法写入文件：.+/), title: "导出失败", kind: "error" }],
    ],
    ["a cancelled save dialog", [{ save: null }], doc(paragraph("x")), []],
  ])("stops at %s", async (_name, answers, content, messages) => {
    await startIn(() => answers);
    const calls = watchHostCalls();
    await exportMarkdown({ editor: noEditor(), currentPage: page(pageId, { content }), titleText: "t" });
    expect(messagesShown(calls)).toEqual(messages);
  });

  it("exports the stored body of a page the editor opened read-only, a double-encoded one included", async () => {
    const dir = await startIn((h) => [{ save: join(h, "double.md") }, { message: "确定" }]);
    const doubleEncoded = JSON.stringify(doc({ type: "heading", attrs: { level: 2 }, content: [{ type: "text", text: "小节" }] }, paragraph("正文")));
    const stored = page(pageId, { title: "双重", content: doubleEncoded });
    await seedPages([stored]);
    const mounted = await mountPageEditor(pageId, doubleEncoded);
    try {
      expect(mounted.editor().isEditable).toBe(false);
      await exportMarkdown({ editor: editorBridge, currentPage: stored, titleText: "双重" });
    } finally {
      await mounted.unmount();
    }
    expect(readFileSync(join(dir, "double.md"), "utf8")).toBe("\uFEFF# 双重\n\n## 小节\n\n正文\n");
  });

  it.each([
    ["a/b:c*?\"<>|d\\e", "a_b_c______d_e.md"],
    ["  周报  ", "周报.md"],
    ["   ", "无标题.md"],
  ])("names %j as %j", (title, name) => {
    expect(markdownFileName(title)).toBe(name);
  });
});

describe("backUpEverything and restoreEverything", () => {
  it("backs up the last edit, which the flush stores first", async () => {
    const dir = await startIn((h) => [{ save: join(h, "b.zip") }, { message: "确定" }]);
    await seedPages([page(pageId, { content: doc(paragraph("旧")) })]);
    const editor = {
      ...noEditor(),
      flushPendingSave: async () => {
        await new Promise((resolve) => setTimeout(resolve, 50));
        await setPageContent(pageId, doc(paragraph("最后一笔")));
      },
    };
    await backUpEverything({ editor });
    const zip = await JSZip.loadAsync(readFileSync(join(dir, "b.zip")));
    const manifest = JSON.parse(await zip.file("manifest.json")!.async("string"));
    expect(manifest.pages[0].content).toBe(doc(paragraph("最后一笔")));
  });

  it("restores only after the confirmation and opens the start page of the new list", async () => {
    await startIn((h) => [
      { save: join(h, "b.zip") },
      { message: "确定" },
      { message: "取消" },
      { message: "开始还原" },
      { open: join(h, "b.zip") },
      { message: "确定" },
    ]);
    await seedPages([page(pageId, { title: "备份的页" })]);
    await backUpEverything({ editor: noEditor() });
    await seedPages([page("1c2d3e4f-5555-4e6f-8a70-0000000000ff", { title: "之后的页", updated_at: 9999 })]);
    const events: unknown[] = [];
    const app = {
      editor: noEditor(),
      reloadPages: async () => {
        events.push("reloadPages");
        return listPages();
      },
      showStartPage: (id: string | null, shown: { title: string } | null) => events.push([id, shown?.title]),
    };
    const calls = watchHostCalls();
    await restoreEverything(app);
    expect(events).toEqual([]);
    expect((await listPages()).length).toBe(2);
    await restoreEverything(app);
    expect(events).toEqual(["reloadPages", [pageId, "备份的页"]]);
    expect((await listPages()).map((p) => p.id)).toEqual([pageId]);
    const shown = messagesShown(calls);
    expect(shown[0]).toEqual({
      message: "还原将用备份中的笔记替换当前全部数据（含图片与附件），此操作不可撤销。\n\n确定继续吗？",
      title: "从备份还原",
      kind: "warning",
      buttons: ["开始还原", "取消"],
    });
    expect(shown[2]).toEqual({ message: "已还原 1 个页面。", title: "还原成功", kind: "info" });
  });
});
