import JSZip from "jszip";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { listPages } from "../store";
import { page, seedPages, watchHostCalls } from "../store/testing/pageTable";
import type { DialogAnswer } from "../test/headlessHost";
import { backupFileName, exportBackup, restoreBackup } from "./backupFlows";
import { appDataDir, fileDialogsShown, filesBelow, hostPerTest, messagesShown, writeFileAt } from "./testing/transferHost";

const { startIn } = hostPerTest();
const start = (answers: DialogAnswer[]) => startIn(() => answers);

const ids = {
  root: "0b9d6c1e-1111-4a2b-8c3d-000000000001",
  child: "0b9d6c1e-1111-4a2b-8c3d-000000000002",
  orphan: "0b9d6c1e-1111-4a2b-8c3d-000000000003",
};

const doc = (...content: object[]) => JSON.stringify({ type: "doc", content });
const image = (path: string, alt = "") => ({ type: "image", attrs: { src: path, alt, title: null, filePath: path } });
const attachment = (path: string, fileName: string) => ({
  type: "fileAttachment",
  attrs: { filePath: path, fileName, mimeType: "", fileSize: 3 },
});

/** Pages with stored images (one used twice), an attachment without extension, a missing file, a relative path and covers. */
function seedStoredFiles(home: string) {
  const data = appDataDir(home);
  const photo = writeFileAt(data, `page-assets/${ids.root}/photo.PNG`, new Uint8Array([137, 80, 78, 71, 1, 2, 3]));
  const notes = writeFileAt(data, `page-attachments/${ids.child}/README`, "说明");
  const cover = writeFileAt(data, `covers/${ids.root}.jpg`, new Uint8Array([255, 216, 255, 0]));
  const missing = join(data, `page-assets/${ids.root}/gone.png`);
  const pages = [
    page(ids.root, {
      title: "根",
      content: doc(image(photo, "照片"), image(missing), image("./relative.png")),
      cover: JSON.stringify({ type: "image", path: cover, offset: 40 }),
      is_pinned: true,
      icon: "📚",
      created_at: 11,
      updated_at: 5000,
    }),
    page(ids.child, {
      title: "子",
      parent_id: ids.root,
      sort_order: 1,
      content: doc({ type: "blockquote", content: [image(photo)] }, attachment(notes, "README")),
      cover: '{"type":"color","value":"#abc"}',
    }),
  ];
  return { photo, notes, cover, missing, pages };
}

async function unzip(path: string): Promise<JSZip> {
  return JSZip.loadAsync(readFileSync(path));
}

describe("exportBackup", () => {
  it("says there is nothing to back up when there are no pages, without a file dialog", async () => {
    await start([{ message: "确定" }]);
    const calls = watchHostCalls();
    expect(await exportBackup()).toBe(false);
    expect(messagesShown(calls)).toEqual([{ message: "当前没有任何笔记，无需备份。", title: "备份", kind: "info" }]);
    expect(fileDialogsShown(calls)).toEqual([]);
  });

  it("writes the manifest and each stored file once, in the order met", async () => {
    const home = await startIn((dir) => [{ save: join(dir, "backup.zip") }, { message: "确定" }]);
    const zipPath = join(home, "backup.zip");
    const seeded = seedStoredFiles(home);
    await seedPages(seeded.pages);
    const calls = watchHostCalls();
    expect(await exportBackup()).toBe(true);

    const zip = await unzip(zipPath);
    expect(Object.keys(zip.files)).toEqual(["manifest.json", "assets/", "assets/00000.png", "assets/00001.jpg", "assets/00002.bin"]);
    expect(Buffer.from(await zip.file("assets/00000.png")!.async("uint8array"))).toEqual(readFileSync(seeded.photo));
    const manifestText = await zip.file("manifest.json")!.async("string");
    const manifest = JSON.parse(manifestText);
    expect(manifestText).toBe(JSON.stringify(manifest, null, 2));
    expect(Object.keys(manifest)).toEqual(["format", "version", "exportedAt", "pages"]);
    expect(manifest.format).toBe("papyra-backup");
    expect(manifest.version).toBe(1);
    const [root, child] = manifest.pages;
    expect(Object.keys(root)).toEqual(["id", "title", "content", "parent_id", "sort_order", "is_pinned", "icon", "cover", "created_at", "updated_at"]);
    expect(root.is_pinned).toBe(true);
    expect(JSON.parse(root.content)).toEqual(
      JSON.parse(doc(image("assets/00000.png", "照片"), image(seeded.missing), image("./relative.png"))),
    );
    expect(root.cover).toBe('{"type":"image","path":"assets/00001.jpg"}');
    expect(JSON.parse(child.content)).toEqual(
      JSON.parse(doc({ type: "blockquote", content: [image("assets/00000.png")] }, attachment("assets/00002.bin", "README"))),
    );
    expect(child.cover).toBe('{"type":"color","value":"#abc"}');

    const [shown] = messagesShown(calls);
    const size = (readFileSync(zipPath).byteLength / 1024).toFixed(1);
    expect(shown).toEqual({ message: `已导出 2 个页面及附件。\n\n${zipPath}\n\n大小约 ${size} KB`, title: "备份成功", kind: "info" });
    expect(fileDialogsShown(calls)).toEqual([
      {
        cmd: "plugin:dialog|save",
        options: { title: "导出完整备份", defaultPath: expect.stringMatching(/^papyra-backup-\d{8}-\d{4}\.zip$/), filters: [{ name: "Papyra 备份", extensions: ["zip"] }] },
      },
    ]);
  });

  it("writes nothing and shows nothing when the save dialog is cancelled", async () => {
    await start([{ save: null }]);
    await seedPages([page(ids.root)]);
    const calls = watchHostCalls();
    expect(await exportBackup()).toBe(false);
    expect(messagesShown(calls)).toEqual([]);
  });

  it("reports a failed write", async () => {
    await start([{ save: "/proc/papyra-cannot-write.zip" }, { message: "确定" }]);
    await seedPages([page(ids.root)]);
    const calls = watchHostCalls();
    expect(await exportBackup()).toBe(false);
    expect(messagesShown(calls)).toEqual([{ message: expect.stringMatching(/^备份失败：.+/), title: "备份失败", kind: "error" }]);
  });

  it("names the file by the local date and time", () => {
    expect(backupFileName(new Date(2026, 0, 5, 7, 3))).toBe("papyra-backup-20260105-0703.zip");
  });
});

describe("backup then restore", () => {
  it("brings back every page, file and cover, with new files beside the old ones", async () => {
    const home = await startIn((dir) => [{ save: join(dir, "backup.zip") }, { message: "确定" }, { open: join(dir, "backup.zip") }]);
    const seeded = seedStoredFiles(home);
    await seedPages(seeded.pages);
    expect(await exportBackup()).toBe(true);
    const before = await listPages();
    const filesBefore = filesBelow(appDataDir(home));
    await seedPages([page("0b9d6c1e-1111-4a2b-8c3d-0000000000ff", { title: "后来的页" })]);

    const restored = await restoreBackup();
    expect(restored?.pages.map((p) => p.id)).toEqual([ids.root, ids.child]);
    const after = await listPages();
    expect(after.map((p) => p.id)).toEqual(before.map((p) => p.id));

    const data = appDataDir(home);
    const [root, child] = after as [(typeof after)[0], (typeof after)[0]];
    expect({ ...root, content: "", cover: "" }).toEqual({ ...before[0], content: "", cover: "" });
    expect(child.parent_id).toBe(ids.root);
    const rootDoc = JSON.parse(root.content);
    const [photoNode, missingNode, relativeNode] = rootDoc.content;
    expect(photoNode.attrs.filePath).toMatch(new RegExp(`^${data}/page-assets/${ids.root}/[0-9a-f-]{36}\\.png$`));
    expect(photoNode.attrs.src).toBe(photoNode.attrs.filePath);
    expect(readFileSync(photoNode.attrs.filePath)).toEqual(readFileSync(seeded.photo));
    expect(missingNode.attrs).toEqual(image(seeded.missing).attrs);
    expect(relativeNode.attrs.filePath).toBe("./relative.png");

    const childDoc = JSON.parse(child.content);
    const quotedImage = childDoc.content[0].content[0].attrs.filePath;
    expect(quotedImage).toMatch(new RegExp(`^${data}/page-assets/${ids.child}/`));
    expect(quotedImage).not.toBe(photoNode.attrs.filePath);
    const restoredNotes = childDoc.content[1].attrs;
    expect(restoredNotes.filePath).toMatch(new RegExp(`^${data}/page-attachments/${ids.child}/[0-9a-f-]{36}\\.bin$`));
    expect(readFileSync(restoredNotes.filePath, "utf8")).toBe("说明");
    expect(restoredNotes.fileName).toBe("README");

    expect(root.cover).toBe(JSON.stringify({ type: "image", path: `${data}/covers/${ids.root}.jpg` }));
    expect(readFileSync(`${data}/covers/${ids.root}.jpg`)).toEqual(readFileSync(seeded.cover));
    expect(child.cover).toBe('{"type":"color","value":"#abc"}');
    // The old files stay; a restore only adds.
    const filesAfter = filesBelow(data);
    for (const file of filesBefore) expect(filesAfter).toContain(file);
    expect(filesAfter.length).toBe(filesBefore.length + 3);
  });
});

describe("restoreBackup", () => {
  it("changes nothing and shows nothing when no file is chosen", async () => {
    await start([{ open: null }]);
    await seedPages([page(ids.root)]);
    const calls = watchHostCalls();
    expect(await restoreBackup()).toBeNull();
    expect(messagesShown(calls)).toEqual([]);
    expect((await listPages()).map((p) => p.id)).toEqual([ids.root]);
    expect(fileDialogsShown(calls)).toEqual([
      { cmd: "plugin:dialog|open", options: { title: "选择备份文件", multiple: false, filters: [{ name: "Papyra 备份", extensions: ["zip"] }] } },
    ]);
  });
});
