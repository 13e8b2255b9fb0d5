// The buttons of backup, restore and Markdown import in the mounted root,
// against the headless host: the archive is written, a restore starts over
// on the restored pages, and an imported page opens with its own title.
import type { Editor } from "@tiptap/core";
import JSZip from "jszip";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { deletePageTree } from "../store";
import { page, seedPages, sqlSelect } from "../store/testing/pageTable";
import { click, element, mountStrict, pause, typeText, unmountAll, waitFor } from "../test/drivers";
import { makeHostHome, removeHostHome, startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { App } from "./App";

let host: HeadlessHost | undefined;
let home: string | undefined;
afterEach(async () => {
  await unmountAll();
  await host?.stop();
  if (home !== undefined) removeHostHome(home);
  host = home = undefined;
  localStorage.clear();
  sessionStorage.clear();
});

const keptId = "3b4c5d6e-6666-4f70-8a81-000000000001";
const titleInput = () => document.querySelector<HTMLInputElement>(".page-title-input");
const backButton = () => element<HTMLButtonElement>(".page-back-btn");
const toolButton = (title: string) => element(`button[title="${title}"]`);

describe("backup and restore from the sidebar", () => {
  it("writes the archive, then brings its pages back and starts over on them", async () => {
    home = makeHostHome();
    const zipPath = join(home, "all.zip");
    host = await startHeadlessHost({
      home,
      dialogAnswers: [{ save: zipPath }, { message: "确定" }, { message: "开始还原" }, { open: zipPath }, { message: "确定" }],
    });
    await seedPages([page(keptId, { title: "留下的页", updated_at: 5000 })]);
    sessionStorage.setItem("papyra:authSession", "1");
    await mountStrict(<App />);
    await waitFor(() => titleInput()?.value === "留下的页", "the start page");

    // A title typed just now, its save still waiting, goes into the archive.
    await typeText(titleInput() as HTMLInputElement, "留下的页！");
    await click(toolButton("备份全部笔记"));
    await waitFor(() => existsSync(zipPath), "the archive");
    const manifest = JSON.parse(await (await JSZip.loadAsync(readFileSync(zipPath))).file("manifest.json")!.async("string"));
    expect(manifest.pages.map((p: { title: string }) => p.title)).toEqual(["留下的页！"]);

    // Afterwards the kept page goes, another comes, and the catalogue gives Back something to go to.
    await deletePageTree(keptId);
    await seedPages([page("3b4c5d6e-6666-4f70-8a81-000000000002", { title: "后来的页" })]);
    await click(toolButton("总目录"));
    await waitFor(() => document.querySelector(".page-back-btn") === null, "the catalogue");

    await click(toolButton("从备份还原"));
    await waitFor(() => titleInput()?.value === "留下的页！", "the restored page");
    expect(backButton().disabled).toBe(true);
    expect(await sqlSelect("SELECT id, title FROM pages")).toEqual([{ id: keptId, title: "留下的页！" }]);
  });
});

/** The live editor of the page shown; TipTap hangs it on its element. */
function liveEditor(): Editor | null {
  return (document.querySelector(".ProseMirror") as (Element & { editor?: Editor }) | null)?.editor ?? null;
}

describe("Markdown import from the page toolbar", () => {
  it("opens the new page with the file's title, which later saves of the body leave alone", async () => {
    home = makeHostHome();
    const markdownPath = join(home, "Documents", "笔记.md");
    writeFileSync(markdownPath, "# 文件的标题\n\n# 正文的大标题\n\n一段话");
    host = await startHeadlessHost({ home, dialogAnswers: [{ open: markdownPath }, { message: "新建页面" }, { message: "确定" }] });
    await seedPages([page(keptId, { title: "留下的页" })]);
    sessionStorage.setItem("papyra:authSession", "1");
    await mountStrict(<App />);
    await waitFor(() => titleInput()?.value === "留下的页", "the start page");

    const importButton = [...document.querySelectorAll("button")].find((button) => button.textContent === "导入 Markdown");
    if (importButton === undefined) throw new Error("no import button");
    await click(importButton);
    await waitFor(() => titleInput()?.value === "文件的标题" && (liveEditor()?.getText() ?? "").includes("一段话"), "the imported page");

    // A body edit saves the body; the automatic title must not replace the imported one.
    const editor = liveEditor() as Editor;
    editor.commands.insertContentAt(editor.state.doc.content.size - 1, "!");
    await pause(900);
    const [stored] = await sqlSelect<{ title: string; content: string }>("SELECT title, content FROM pages WHERE id != $1", [keptId]);
    expect(stored?.content).toContain("!");
    expect(stored?.title).toBe("文件的标题");
    expect(titleInput()?.value).toBe("文件的标题");
  });
});
