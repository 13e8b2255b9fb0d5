import { truncateSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { getPage, listPages, setPageContent } from "../store";
import { page, seedPages, watchHostCalls } from "../store/testing/pageTable";
import type { DialogAnswer } from "../test/headlessHost";
import { importMarkdown } from "./importMarkdownFlow";
import { nextFrames, recordedApp } from "./testing/fakeApp";
import { hostPerTest, messagesShown, writeFileAt } from "./testing/transferHost";

const { startIn } = hostPerTest();

const openId = "9e8d7c6b-4444-4d5e-8f60-000000000001";
const parentId = "9e8d7c6b-4444-4d5e-8f60-000000000002";
const oldBody = JSON.stringify({ type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "旧正文" }] }] });

/** A host whose open dialog picks `notes/<file>` with that text, answering the later dialogs in order. */
async function startWithFile(file: string, markdown: string, later: DialogAnswer[]): Promise<void> {
  await startIn((home) => {
    writeFileAt(join(home, "notes"), "cat.png", "cat");
    return [{ open: writeFileAt(join(home, "notes"), file, markdown) }, ...later];
  });
  await seedPages([page(parentId), page(openId, { parent_id: parentId, title: "打开的页", content: oldBody, sort_order: 3 })]);
}

const openPage = async () => (await getPage(openId))!;
const bodyText = (content: string) => JSON.stringify(JSON.parse(content).content);

describe("importMarkdown", () => {
  it("makes a new page beside the open one unless the user overwrites, and says so", async () => {
    await startWithFile("周记.md", "# 周记\n\n第一行\n\n![猫](cat.png)", [{ message: "新建页面" }, { message: "确定" }]);
    const app = recordedApp({ activeId: openId, currentPage: await openPage() });
    const calls = watchHostCalls();
    await importMarkdown(app);

    const created = (await listPages()).find((p) => p.id !== openId && p.id !== parentId)!;
    expect(created).toMatchObject({ title: "周记", parent_id: parentId, sort_order: 4 });
    expect(JSON.parse(created.content).content[0]).toEqual({ type: "paragraph", content: [{ type: "text", text: "第一行" }] });
    expect(JSON.parse(created.content).content[1].attrs.filePath).toContain(`page-assets/${created.id}/`);
    expect((await openPage()).content).toBe(oldBody);
    expect(app.shown?.page).toMatchObject({ id: created.id, title: "周记", content: created.content });
    expect(app.events).toEqual(["reloadPages", "titleEditedByHand", "skipNextPageLoad", "pushHistory", "showImportedPage"]);
    expect(messagesShown(calls)).toEqual([
      {
        message: "默认在侧栏新建一页并导入。\n\n若要替换当前页正文（不可撤销），请点「覆盖当前页」。",
        title: "导入 Markdown",
        kind: "info",
        buttons: ["覆盖当前页", "新建页面"],
      },
      { message: "已新建页面「周记」并完成导入。", title: "导入成功", kind: "info" },
    ]);
  });

  it("overwrites the open page after its pending save, with the editor locked until it shows the import, and warns about missing files", async () => {
    await startWithFile("x.md", "正文 **粗**\n\n![](gone.png)\n![](gone2.png)", [{ message: "覆盖当前页" }, { message: "确定" }]);
    const applied: string[] = [];
    const app = recordedApp({ activeId: openId, currentPage: await openPage(), mainView: "rootCatalog" });
    app.editor = {
      // An older edit still waiting: it must land before the imported body, not after.
      flushPendingSave: async () => {
        await new Promise((resolve) => setTimeout(resolve, 50));
        await setPageContent(openId, oldBody);
      },
      getContentJson: () => oldBody,
      applyContentJson: (content) => {
        applied.push(content);
        app.events.push("applyContentJson");
      },
      lockEditing: () => {
        app.events.push("lockEditing");
        return () => app.events.push("released");
      },
    };
    const calls = watchHostCalls();
    await importMarkdown(app);
    await new Promise((resolve) => setTimeout(resolve, 100));
    await nextFrames();

    const stored = await openPage();
    expect(stored.title).toBe("x");
    expect(bodyText(stored.content)).toBe(
      JSON.stringify([
        { type: "paragraph", content: [{ type: "text", text: "正文 " }, { type: "text", marks: [{ type: "bold" }], text: "粗" }] },
        { type: "image", attrs: { alt: "", filePath: "gone.png", src: "gone.png" } },
        { type: "image", attrs: { alt: "", filePath: "gone2.png", src: "gone2.png" } },
      ]),
    );
    expect(applied).toEqual([stored.content]);
    expect(app.events).toEqual([
      "lockEditing",
      "titleEditedByHand",
      "reloadPages",
      "titleEditedByHand",
      "pushHistory",
      "showImportedPage",
      "applyContentJson",
      "released",
    ]);
    expect(messagesShown(calls)[1]).toEqual({
      message: "已覆盖当前页面内容。\n\n有 2 个图片/附件未找到（路径无效或文件不存在），已保留原文路径。",
      title: "导入成功",
      kind: "warning",
    });
  });

  it("makes a top-level page without asking when no page is open", async () => {
    await startWithFile("无题.markdown", "内容", [{ message: "确定" }]);
    const calls = watchHostCalls();
    await importMarkdown(recordedApp());
    const created = (await listPages()).find((p) => p.title === "无题")!;
    expect(created.parent_id).toBeNull();
    expect(messagesShown(calls).map((m) => m.message)).toEqual(["已新建页面「无题」并完成导入。"]);
  });

  it.each([
    ["a new page is removed again", "新建页面", 2],
    ["the open page keeps its body and takes the title", "覆盖当前页", 2],
  ])("shows the parse message for a title-only file: %s", async (_name, choice, pageCount) => {
    await startWithFile("t.md", "# 只有标题\n\n\n", [{ message: choice }, { message: "确定" }]);
    const calls = watchHostCalls();
    await importMarkdown(recordedApp({ activeId: openId, currentPage: await openPage() }));
    expect(messagesShown(calls)[1]).toEqual({
      message: "Markdown 解析后没有正文内容，请检查文件是否为空或格式是否支持。",
      title: "导入失败",
      kind: "error",
    });
    expect((await listPages()).length).toBe(pageCount);
    const open = await openPage();
    expect(open.content).toBe(oldBody);
    expect(open.title).toBe(choice === "覆盖当前页" ? "只有标题" : "打开的页");
  });

  it("refuses a file above 64 MB before reading it", async () => {
    let path = "";
    await startIn((home) => {
      path = writeFileAt(join(home, "notes"), "huge.md", "");
      truncateSync(path, 65 * 1024 * 1024);
      return [{ open: path }, { message: "确定" }];
    });
    const calls = watchHostCalls();
    await importMarkdown(recordedApp());
    expect(messagesShown(calls)).toEqual([
      { message: "无法读取文件：文件有 65.0 MB，超过 Markdown 导入的上限 64 MB。", title: "导入失败", kind: "error" },
    ]);
    expect(calls.map((call) => call.cmd)).not.toContain("plugin:fs|read_file");
    expect(await listPages()).toEqual([]);
  });

  it("reports a file that cannot be read, and does nothing when none is chosen", async () => {
    await startIn(() => [{ open: "/dev/zero" }, { message: "确定" }, { open: null }]);
    const calls = watchHostCalls();
    await importMarkdown(recordedApp());
    await importMarkdown(recordedApp());
    expect(messagesShown(calls)).toEqual([{ message: expect.stringMatching(/^无法读取文件：.+/), title: "导入失败", kind: "error" }]);
    expect(await listPages()).toEqual([]);
  });
});
