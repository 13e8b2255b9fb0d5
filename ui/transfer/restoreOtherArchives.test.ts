import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import JSZip from "jszip";
import { describe, expect, it } from "vitest";
import { watchHostCalls } from "../store/testing/pageTable";
import { restoreBackup } from "./backupFlows";
import { restoreEverything } from "./restoreFlow";
import { noEditor } from "./testing/fakeApp";
import { hostPerTest, messagesShown, writeFileAt } from "./testing/transferHost";

// Archives other tools made of a backup's files keep restoring: whatever the
// compression, folder entries, data descriptors, entry order or separators.

const { startIn } = hostPerTest();

const pageId = "3e4f5a6b-7777-4c8d-9e0f-000000000001";
const doc = (...content: object[]) => JSON.stringify({ type: "doc", content });
const manifest = JSON.stringify(
  {
    format: "papyra-backup",
    version: 1,
    exportedAt: 0,
    pages: [
      {
        id: pageId,
        title: "别处打包的页",
        content: doc(
          { type: "image", attrs: { src: "assets/00000.png", alt: "", filePath: "assets/00000.png" } },
          { type: "fileAttachment", attrs: { filePath: "assets/00001.pdf", fileName: "a.pdf", mimeType: "", fileSize: 4 } },
        ),
        parent_id: null,
        sort_order: 0,
        is_pinned: false,
        icon: null,
        cover: '{"type":"image","path":"assets/00002.jpg"}',
        created_at: 1,
        updated_at: 2,
      },
    ],
  },
  null,
  2,
);
const files: Record<string, string> = {
  "assets/00000.png": "png bytes ".repeat(300),
  "assets/00001.pdf": "%PDF",
  "assets/00002.jpg": "jpeg bytes",
};

async function jszip(options: { store?: boolean; stream?: boolean; manifestLast?: boolean; backslashes?: boolean }) {
  const zip = new JSZip();
  if (options.manifestLast !== true) zip.file("manifest.json", manifest);
  for (const [name, text] of Object.entries(files)) zip.file(options.backslashes === true ? name.replace("/", "\\") : name, text);
  if (options.manifestLast === true) zip.file("manifest.json", manifest);
  return zip.generateAsync({
    type: "uint8array",
    compression: options.store === true ? "STORE" : "DEFLATE",
    streamFiles: options.stream === true,
  });
}

/** The files in a folder, archived by Info-ZIP's zip with `command` run there. */
function infoZip(command: string): Uint8Array {
  const folder = mkdtempSync(join(process.env["TMPDIR"] ?? "/tmp", "papyra-zip-"));
  try {
    writeFileAt(folder, "manifest.json", manifest);
    for (const [name, text] of Object.entries(files)) writeFileAt(folder, name, text);
    return execFileSync("sh", ["-c", command], { cwd: folder, maxBuffer: 1 << 26 });
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

describe("restoring archives other tools made", () => {
  it.each<[string, () => Promise<Uint8Array> | Uint8Array]>([
    ["stored, without folder entries", () => jszip({ store: true })],
    ["streamed with data descriptors", () => jszip({ stream: true })],
    ["manifest last", () => jszip({ manifestLast: true })],
    ["names with backslashes", () => jszip({ backslashes: true })],
    ["zip -r", () => infoZip("zip -q -r -6 - . > ../out.zip && cat ../out.zip && rm ../out.zip")],
    ["zip into a pipe (data descriptors)", () => infoZip("zip -q -r - . | cat")],
  ])("%s", async (_name, makeArchive) => {
    const home = await startIn((dir) => [{ open: join(dir, "other.zip") }]);
    writeFileSync(join(home, "other.zip"), await makeArchive());

    const restored = await restoreBackup();
    expect(restored?.missingFiles).toBe(0);
    const [restoredPage] = restored?.pages ?? [];
    const [imageNode, attachmentNode] = JSON.parse(restoredPage?.content ?? "{}").content;
    expect(readFileSync(imageNode.attrs.filePath, "utf8")).toBe(files["assets/00000.png"]);
    expect(imageNode.attrs.src).toBe(imageNode.attrs.filePath);
    expect(readFileSync(attachmentNode.attrs.filePath, "utf8")).toBe(files["assets/00001.pdf"]);
    expect(readFileSync(JSON.parse(restoredPage?.cover ?? "{}").path, "utf8")).toBe(files["assets/00002.jpg"]);
  });

  it("says how many referenced files the archive lacks", async () => {
    const home = await startIn((dir) => [{ message: "开始还原" }, { open: join(dir, "partial.zip") }, { message: "确定" }]);
    const zip = new JSZip();
    zip.file("manifest.json", manifest);
    zip.file("assets/00000.png", files["assets/00000.png"] as string);
    writeFileSync(join(home, "partial.zip"), await zip.generateAsync({ type: "uint8array" }));
    const calls = watchHostCalls();

    await restoreEverything({ editor: noEditor(), reloadPages: async () => [], showStartPage: () => undefined });
    expect(messagesShown(calls).at(-1)).toEqual({
      message: "已还原 1 个页面。\n\n有 2 个图片/附件在备份中未找到，已保留原文路径。",
      title: "还原成功",
      kind: "warning",
    });
  });
});
