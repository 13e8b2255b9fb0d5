import type { Editor } from "@tiptap/core";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { watchHostCalls } from "../store/testing/pageTable";
import { startHeadlessHost, type DialogAnswer, type HeadlessHost } from "../test/headlessHost";
import { currentPageRef } from "./currentPageRef";
import { insertDroppedFiles } from "./insertDroppedFiles";
import { insertAttachmentsFromDialog, insertImageFromDialog } from "./insertFromDialog";
import { blockLabels, mediaEditor } from "./testing/mediaEditor";

let host: HeadlessHost;
let editor: Editor;
let appData: string;
let scratch: string;

async function start(dialogAnswers: DialogAnswer[] = []): Promise<void> {
  host = await startHeadlessHost({ dialogAnswers });
  appData = join(host.home, ".local/share/com.papyra.local");
  editor = mediaEditor({ type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "正文 /图" }] }] });
  editor.commands.setTextSelection(editor.state.doc.content.size - 1);
}
beforeEach(() => {
  scratch = mkdtempSync(join(tmpdir(), "papyra-picked-"));
  currentPageRef.pageId = "p1";
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(async () => {
  editor.destroy();
  vi.restoreAllMocks();
  currentPageRef.pageId = null;
  await host.stop();
  rmSync(scratch, { recursive: true, force: true });
});

const storedUnder = (folder: string) => new RegExp(`^${join(appData, folder, "p1")}/[0-9a-f-]{36}\\.\\w+$`);
const attrsAt = (index: number) => editor.getJSON().content?.[index]?.attrs ?? {};

describe("insertDroppedFiles", () => {
  it("stores images and other files under the page and inserts them in their order", async () => {
    await start();
    const files = [
      new File(["first"], "a.png", { type: "image/png" }),
      new File(["second"], "b.jpg", { type: "image/jpeg" }),
      new File(["%PDF"], "报告.pdf", { type: "application/pdf" }),
    ];
    await insertDroppedFiles(editor, files);
    expect(blockLabels(editor.getJSON())).toEqual([
      "p:正文 /图",
      `image:${String(attrsAt(1)["filePath"])}`,
      `image:${String(attrsAt(2)["filePath"])}`,
      "file:报告.pdf",
      "p",
    ]);
    expect(attrsAt(1)["filePath"]).toMatch(storedUnder("page-assets"));
    expect(attrsAt(2)["src"]).toMatch(/\.jpg$/);
    expect(readFileSync(String(attrsAt(2)["filePath"]), "utf8")).toBe("second");
    expect(attrsAt(3)).toEqual({ filePath: expect.stringMatching(storedUnder("page-attachments")), fileName: "报告.pdf", mimeType: "application/pdf", fileSize: 4 });
    expect(readFileSync(String(attrsAt(3)["filePath"]), "utf8")).toBe("%PDF");
  });

  it("stores each file in one host call, all at once, and still inserts them in their order", async () => {
    await start();
    // The first file's answer is held back until the last one's came.
    let releaseFirst = () => {};
    const firstHeld = new Promise<void>((resolve) => (releaseFirst = resolve));
    const calls = watchHostCalls(async (call, forward) => {
      const answer = forward();
      if (calls.indexOf(call) === 0) await firstHeld;
      else if (calls.indexOf(call) === 2) void answer.then(releaseFirst);
      return answer;
    });
    const files = [
      new File(["one"], "a.png", { type: "image/png" }),
      new File(["two"], "b.txt", { type: "text/plain" }),
      new File(["three"], "c.gif", { type: "image/gif" }),
    ];
    await insertDroppedFiles(editor, files);
    expect(calls.map((call) => call.cmd)).toEqual(Array(3).fill("plugin:stored-files|store"));
    expect(blockLabels(editor.getJSON()).map((label) => label.replace(/:.*/, ""))).toEqual(["p", "image", "file", "image", "p"]);
    expect([1, 2, 3].map((index) => readFileSync(String(attrsAt(index)["filePath"]), "utf8"))).toEqual(["one", "two", "three"]);
  });

  it("inserts nothing before any page editor has named a page", async () => {
    await start();
    currentPageRef.pageId = null;
    const calls = watchHostCalls();
    await insertDroppedFiles(editor, [new File(["x"], "a.png", { type: "image/png" })]);
    expect(calls).toEqual([]);
    expect(blockLabels(editor.getJSON())).toEqual(["p:正文 /图"]);
  });
});

describe("inserting from the picker", () => {
  const typedQuery = () => ({ from: editor.state.doc.content.size - 3, to: editor.state.doc.content.size - 1 });

  it("removes the typed query and inserts the picked image", async () => {
    const picked = join(scratch, "shot.webp");
    writeFileSync(picked, "webp");
    await start([{ open: picked }]);
    await expect(insertImageFromDialog(editor, typedQuery())).resolves.toBe(true);
    expect(blockLabels(editor.getJSON())).toEqual(["p:正文 ", `image:${String(attrsAt(1)["filePath"])}`, "p"]);
    expect(attrsAt(1)["filePath"]).toMatch(/\.webp$/);
  });

  it.each([
    ["图片", insertImageFromDialog],
    ["附件", insertAttachmentsFromDialog],
  ])("a cancelled %s picker leaves the query removed and nothing inserted", async (_item, insert) => {
    await start([{ open: null }]);
    await expect(insert(editor, typedQuery())).resolves.toBe(false);
    expect(blockLabels(editor.getJSON())).toEqual(["p:正文 "]);
  });

  it("inserts the picked attachments that could be stored", async () => {
    const folder = scratch;
    writeFileSync(join(folder, "a.txt"), "a");
    writeFileSync(join(folder, "c.zip"), "c");
    await start([{ open: [join(folder, "a.txt"), join(folder, "missing.md"), join(folder, "c.zip")] }]);
    await expect(insertAttachmentsFromDialog(editor)).resolves.toBe(true);
    expect(blockLabels(editor.getJSON())).toEqual(["p:正文 /图", "file:a.txt", "file:c.zip", "p"]);
  });
});
