// Backup and restore in the real program: pages with images, an attachment,
// an image cover and a tree are backed up from the sidebar, everything is
// deleted (the rows and the stored files, as on a fresh installation), and
// the restore brings back every page and file byte for byte, leaving the
// account as it was. Then a page goes out as Markdown from the page toolbar
// and comes back in as a new page, its image copied into the new page.
//
// The pages are written through the program's own bridge as the editor
// stores them, so this journey does not depend on driving the editor.
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { launchApp, makeHome, removeHome, type RunningApp } from "./harness/app";
import { pageTitle, submitAccountForm } from "./harness/journeys";
import { sql } from "./harness/invoke";
import { pngImage } from "./harness/mediaFixtures";

const rootId = "6f7a8b9c-7777-4a1b-8c2d-000000000001";
const childId = "6f7a8b9c-7777-4a1b-8c2d-000000000002";

function writeAt(path: string, bytes: Uint8Array | string): string {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, bytes);
  return path;
}

interface Row {
  id: string;
  title: string;
  content: string;
  parent_id: string | null;
  sort_order: number;
  is_pinned: number;
  icon: string | null;
  cover: string | null;
  created_at: number;
  updated_at: number;
}

const filePaths = (content: string): string[] =>
  JSON.stringify(JSON.parse(content))
    .match(/"filePath":"[^"]*"/g)
    ?.map((pair) => JSON.parse(pair.slice("\"filePath\":".length)) as string) ?? [];

describe("backup, delete everything, restore", () => {
  let app: RunningApp;
  let home: string;
  let data: string;
  let zipPath: string;
  let markdownPath: string;

  beforeAll(async () => {
    home = makeHome();
    data = join(home, ".local/share/com.papyra.local");
    zipPath = join(home, "Documents", "全部笔记.zip");
    markdownPath = join(home, "Documents", "旅行.md");
    app = await launchApp(home, undefined, {
      dialogAnswers: [
        { save: zipPath },
        { message: "确定" },
        { message: "开始还原" },
        { open: zipPath },
        { message: "确定" },
        { save: markdownPath },
        { message: "确定" },
        { open: markdownPath },
        { message: "新建页面" },
        { message: "确定" },
      ],
    });
  });

  afterAll(async () => {
    await app?.close();
    removeHome(home);
  });

  it("brings back every page, file and cover, and leaves the account alone", async () => {
    const { browser } = app;
    await submitAccountForm(browser, "备份者", "secret-pass-1");
    await pageTitle(browser);

    const photo = pngImage(40, 30, [200, 120, 40]);
    const files = {
      image: writeAt(join(data, "page-assets", rootId, "photo.png"), photo),
      attachment: writeAt(join(data, "page-attachments", childId, "report.pdf"), "%PDF-1.4 报告"),
      cover: writeAt(join(data, "covers", `${rootId}.png`), photo),
    };
    const original = new Map(Object.values(files).map((path) => [path, readFileSync(path)]));
    const image = { type: "image", attrs: { src: files.image, alt: "照片", title: null, width: null, height: null, filePath: files.image } };
    const attachment = {
      type: "fileAttachment",
      attrs: { filePath: files.attachment, fileName: "report.pdf", mimeType: "application/pdf", fileSize: 17 },
    };
    const doc = (...content: object[]) => JSON.stringify({ type: "doc", content: [...content, { type: "paragraph" }] });
    const insert =
      "INSERT INTO pages (id, title, content, parent_id, sort_order, is_pinned, icon, cover, created_at, updated_at) " +
      "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)";
    await sql(browser, "execute", insert, [rootId, "旅行", doc(image), null, 0, 1, "🧳", JSON.stringify({ type: "image", path: files.cover }), 100, 200]);
    await sql(browser, "execute", insert, [childId, "行程单", doc(attachment, image), rootId, 0, 0, null, null, 300, 400]);
    const before = (await sql(browser, "select", "SELECT * FROM pages ORDER BY id")) as Row[];
    const account = await sql(browser, "select", "SELECT * FROM app_auth");
    await browser.refresh();
    await pageTitle(browser);

    await (await browser.$('button[title="备份全部笔记"]')).click();
    await browser.waitUntil(() => existsSync(zipPath), { timeout: 20_000 });

    await sql(browser, "execute", "DELETE FROM pages");
    for (const folder of ["page-assets", "page-attachments", "covers"]) rmSync(join(data, folder), { recursive: true, force: true });
    // As on a first start, the empty table gets its welcome page again.
    await browser.refresh();
    await pageTitle(browser);

    await (await browser.$('button[title="从备份还原"]')).click();
    await browser.waitUntil(async () => (await sql(browser, "select", "SELECT id FROM pages") as Row[]).length === 3, {
      timeout: 20_000,
    });
    const after = (await sql(browser, "select", "SELECT * FROM pages ORDER BY id")) as Row[];
    expect(after.map(({ content: _c, cover: _v, ...rest }) => rest)).toEqual(before.map(({ content: _c, cover: _v, ...rest }) => rest));
    for (const [index, row] of after.entries()) {
      const old = before[index] as Row;
      const oldPaths = filePaths(old.content);
      const newPaths = filePaths(row.content);
      expect(newPaths.length).toBe(oldPaths.length);
      for (const [n, path] of newPaths.entries()) {
        expect(path.startsWith(data)).toBe(true);
        expect(readFileSync(path)).toEqual(original.get(oldPaths[n] as string));
      }
    }
    const restoredRoot = after.find((row) => row.id === rootId) as Row;
    const coverPath = (JSON.parse(restoredRoot.cover as string) as { path: string }).path;
    expect(coverPath).toBe(files.cover);
    expect(readFileSync(coverPath)).toEqual(original.get(files.cover));
    expect(await sql(browser, "select", "SELECT * FROM app_auth")).toEqual(account);

    const treeTitles = await browser.execute(() =>
      [...document.querySelectorAll(".page-tree-title")].map((title) => title.textContent),
    );
    expect(treeTitles).toEqual(expect.arrayContaining(["旅行"]));
    await app.screenshot("transfer-restored");
  });

  it("exports the open page as Markdown and imports it back as a new page with its image", async () => {
    const { browser } = app;
    await (await browser.$('//span[@class="page-tree-title" and text()="旅行"]')).click();
    await browser.waitUntil(async () => (await (await browser.$(".page-title-input")).getValue()) === "旅行", { timeout: 10_000 });
    const [root] = (await sql(browser, "select", "SELECT content FROM pages WHERE id = $1", [rootId])) as Row[];
    const imagePath = filePaths((root as Row).content)[0] as string;

    await (await browser.$('//button[text()="导出 Markdown"]')).click();
    await browser.waitUntil(() => existsSync(markdownPath), { timeout: 20_000 });
    expect(readFileSync(markdownPath, "utf8")).toBe(`\uFEFF# 旅行\n\n![照片](${imagePath})\n`);

    await (await browser.$('//button[text()="导入 Markdown"]')).click();
    let imported: Row | undefined;
    await browser.waitUntil(
      async () => {
        const rows = (await sql(browser, "select", "SELECT * FROM pages WHERE title = $1 AND id != $2", ["旅行", rootId])) as Row[];
        imported = rows.find((row) => filePaths(row.content).length === 1);
        return imported !== undefined;
      },
      { timeout: 20_000 },
    );
    const copy = filePaths((imported as Row).content)[0] as string;
    expect(copy.startsWith(join(data, "page-assets", (imported as Row).id))).toBe(true);
    expect(readFileSync(copy)).toEqual(readFileSync(imagePath));
    await browser.waitUntil(async () => (await browser.execute(() => document.querySelectorAll(".note-editor-prose img").length)) === 1, {
      timeout: 10_000,
    });
    await app.screenshot("transfer-imported");
  });
});
