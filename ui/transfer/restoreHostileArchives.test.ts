import JSZip from "jszip";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { crc32, deflateRawSync } from "node:zlib";
import { describe, expect, it } from "vitest";
import { listPages } from "../store";
import { page, seedPages, watchHostCalls } from "../store/testing/pageTable";
import { restoreBackup } from "./backupFlows";
import { appDataDir, filesBelow, hostPerTest, messagesShown, writeFileAt } from "./testing/transferHost";

let home = "";

const { startIn, host } = hostPerTest();

const oldId = "7d1f0a52-2222-4b3c-9d4e-000000000001";
const newId = "7d1f0a52-2222-4b3c-9d4e-000000000002";
const doc = (...content: object[]) => JSON.stringify({ type: "doc", content });
const image = (path: string) => ({ type: "image", attrs: { src: path, alt: "", filePath: path } });

function manifestPage(id: string, fields: Record<string, unknown> = {}) {
  return {
    id,
    title: "备份的页",
    content: doc({ type: "paragraph" }),
    parent_id: null,
    sort_order: 0,
    is_pinned: false,
    icon: null,
    cover: null,
    created_at: 1,
    updated_at: 2,
    ...fields,
  };
}

async function archive(manifest: unknown, files: Record<string, Uint8Array | string> = {}): Promise<Uint8Array> {
  const zip = new JSZip();
  zip.file("manifest.json", typeof manifest === "string" ? manifest : JSON.stringify(manifest, null, 2));
  for (const [name, bytes] of Object.entries(files)) zip.file(name, bytes);
  return zip.generateAsync({ type: "uint8array", compression: "DEFLATE" });
}

const backup = (...pages: unknown[]) => ({ format: "papyra-backup", version: 1, exportedAt: 0, pages });

/** Where a field of an entry sits in its central directory header and in its local header. */
interface EntryField {
  central: number;
  local: number;
}

const crcField: EntryField = { central: 16, local: 14 };
const uncompressedSizeField: EntryField = { central: 24, local: 22 };

/** The archive with one 32-bit field of one entry set to `value`, in both of its headers. */
function withEntryField(bytes: Uint8Array, entryName: string, field: EntryField, value: number): Uint8Array {
  const patched = bytes.slice();
  const view = new DataView(patched.buffer);
  const end = patched.length - 22;
  const count = view.getUint16(end + 10, true);
  let offset = view.getUint32(end + 16, true);
  for (let index = 0; index < count; index += 1) {
    const nameLength = view.getUint16(offset + 28, true);
    const name = new TextDecoder().decode(patched.subarray(offset + 46, offset + 46 + nameLength));
    if (name === entryName) {
      view.setUint32(offset + field.central, value, true);
      view.setUint32(view.getUint32(offset + 42, true) + field.local, value, true);
    }
    offset += 46 + nameLength + view.getUint16(offset + 30, true) + view.getUint16(offset + 32, true);
  }
  return patched;
}

interface RawEntry {
  name: string;
  text: string;
  declared: number;
  /** Declare the size in a ZIP64 extra field instead, where it may pass 4 GiB. */
  zip64?: boolean;
}

/** An archive of deflated entries (made by zlib, quickly) whose headers declare the given uncompressed sizes, with true CRC-32s. */
function rawArchive(entries: RawEntry[]): Uint8Array {
  const locals: Buffer[] = [];
  const centrals: Buffer[] = [];
  let offset = 0;
  for (const { name, text, declared, zip64 = false } of entries) {
    const data = deflateRawSync(Buffer.from(text));
    const crc = crc32(text);
    const fileName = Buffer.from(name);
    const extra = Buffer.alloc(zip64 ? 20 : 0);
    if (zip64) {
      extra.writeUInt16LE(0x0001, 0);
      extra.writeUInt16LE(16, 2);
      extra.writeBigUInt64LE(BigInt(declared), 4);
      extra.writeBigUInt64LE(BigInt(data.length), 12);
    }
    const [size, compressed] = zip64 ? [0xffffffff, 0xffffffff] : [declared, data.length];
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4);
    local.writeUInt16LE(8, 8);
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(compressed, 18);
    local.writeUInt32LE(size, 22);
    local.writeUInt16LE(fileName.length, 26);
    local.writeUInt16LE(extra.length, 28);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(20, 4);
    central.writeUInt16LE(20, 6);
    central.writeUInt16LE(8, 10);
    central.writeUInt32LE(crc, 16);
    central.writeUInt32LE(compressed, 20);
    central.writeUInt32LE(size, 24);
    central.writeUInt16LE(fileName.length, 28);
    central.writeUInt16LE(extra.length, 30);
    central.writeUInt32LE(offset, 42);
    locals.push(local, fileName, extra, data);
    centrals.push(central, fileName, extra);
    offset += local.length + fileName.length + extra.length + data.length;
  }
  const centralSize = centrals.reduce((sum, part) => sum + part.length, 0);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(centralSize, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, ...centrals, end]);
}

const bombManifest = () => JSON.stringify(backup(manifestPage(newId, { content: doc(image("assets/00000.bin")) })));
const zeros = (mebibytes: number) => "\0".repeat(mebibytes * 1024 * 1024);

async function hostWithOldPages(): Promise<{ data: string; zipPath: string }> {
  home = await startIn((dir) => [{ open: join(dir, "hostile.zip") }, { message: "确定" }]);
  const zipPath = join(home, "hostile.zip");
  const data = appDataDir(home);
  const cover = writeFileAt(data, `covers/${oldId}.png`, "old cover");
  const photo = writeFileAt(data, `page-assets/${oldId}/photo.png`, "old photo");
  await seedPages([
    page(oldId, { title: "旧页", content: doc(image(photo)), cover: JSON.stringify({ type: "image", path: cover }) }),
  ]);
  return { data, zipPath };
}

const random = new Uint8Array(4096).map((_, index) => (index * 7919 + 13) % 251);
const restoreFailed = expect.stringMatching(/^还原失败：.+/);

describe("restoring a hostile archive changes nothing and says why", () => {
  it.each<[string, () => Promise<Uint8Array>, unknown]>([
    ["random bytes", async () => random, "还原失败：该文件不是 zip 压缩文件"],
    ["a cut-off archive", async () => (await archive(backup(manifestPage(newId)))).slice(0, 120), restoreFailed],
    ["an archive without manifest.json", async () => {
      const zip = new JSZip();
      zip.file("notes.json", "{}");
      return zip.generateAsync({ type: "uint8array" });
    }, "无效的备份：缺少 manifest.json"],
    ["a folder named manifest.json", async () => {
      const zip = new JSZip();
      zip.folder("manifest.json")?.file("x", "1");
      return zip.generateAsync({ type: "uint8array" });
    }, "无效的备份：缺少 manifest.json"],
    ["a manifest that is not JSON", () => archive("{pages: ["), "还原失败：manifest.json 不是有效的 JSON"],
    ["a wrong format id", () => archive({ ...backup(manifestPage(newId)), format: "other-backup" }), "备份文件格式不受支持。"],
    ["pages that are no list", () => archive({ ...backup(), pages: { 0: manifestPage(newId) } }), "备份文件格式不受支持。"],
    ["a page id that climbs out of the folders", () => archive(backup(manifestPage("../../../escape"))), "备份文件格式不受支持。"],
    ["an absolute page id", () => archive(backup(manifestPage("/tmp/papyra-escape"))), "备份文件格式不受支持。"],
    ["a repeated id", () => archive(backup(manifestPage(newId), manifestPage(newId))), "备份文件格式不受支持。"],
    ["a page without updated_at", () => archive(backup({ ...manifestPage(newId), updated_at: undefined })), "备份文件格式不受支持。"],
    ["a fractional sort order", () => archive(backup(manifestPage(newId, { sort_order: 1.5 }))), "备份文件格式不受支持。"],
    ["a title that is no text", () => archive(backup(manifestPage(newId, { title: 7 }))), "备份文件格式不受支持。"],
    ["a cover that is an object", () => archive(backup(manifestPage(newId, { cover: { type: "color" } }))), "备份文件格式不受支持。"],
    ["a page that is no object", () => archive(backup("page")), "备份文件格式不受支持。"],
    [
      "a manifest that inflates past 64 MiB while declaring 100 bytes",
      async () => rawArchive([{ name: "manifest.json", text: `${" ".repeat(65 * 1024 * 1024)}{}`, declared: 100 }]),
      "还原失败：manifest.json 已损坏（大小与记录不符）",
    ],
    [
      "a manifest that declares and inflates past 64 MiB",
      async () => rawArchive([{ name: "manifest.json", text: `${" ".repeat(65 * 1024 * 1024)}{}`, declared: 65 * 1024 * 1024 + 2 }]),
      "还原失败：manifest.json 解压后超过 64 MiB",
    ],
    [
      "a bomb that declares a pebibyte",
      async () => rawArchive([
        { name: "manifest.json", text: bombManifest(), declared: Buffer.byteLength(bombManifest()) },
        { name: "assets/00000.bin", text: zeros(64), declared: 2 ** 50, zip64: true },
      ]),
      "还原失败：assets/00000.bin 解压后超过剩余磁盘空间",
    ],
    [
      "a file that declares 512 MiB and holds 1 MiB",
      async () => rawArchive([
        { name: "manifest.json", text: bombManifest(), declared: Buffer.byteLength(bombManifest()) },
        { name: "assets/00000.bin", text: zeros(1), declared: 512 * 1024 * 1024 },
      ]),
      "还原失败：assets/00000.bin 已损坏（大小与记录不符）",
    ],
    [
      "a bomb of 256 MiB that declares 1 KiB",
      async () => rawArchive([
        { name: "manifest.json", text: bombManifest(), declared: Buffer.byteLength(bombManifest()) },
        { name: "assets/00000.bin", text: zeros(256), declared: 1024 },
      ]),
      "还原失败：assets/00000.bin 已损坏（大小与记录不符）",
    ],
    [
      "a file whose CRC-32 is not that of its bytes",
      async () => withEntryField(await archive(backup(manifestPage(newId, { content: doc(image("assets/00000.png")) })), { "assets/00000.png": "x".repeat(5000) }), "assets/00000.png", crcField, 0x12345678),
      "还原失败：assets/00000.png 已损坏（校验和不符）",
    ],
    [
      "a manifest whose CRC-32 is not that of its bytes",
      async () => withEntryField(await archive(backup(manifestPage(newId))), "manifest.json", crcField, 0),
      "还原失败：manifest.json 已损坏（校验和不符）",
    ],
    [
      "a file whose size is not what it declares, after a page whose cover would replace a present one",
      async () => {
        const manifest = backup(
          manifestPage(oldId, { cover: '{"type":"image","path":"assets/00000.png"}' }),
          manifestPage(newId, { content: doc(image("assets/00001.png")) }),
        );
        const files = { "assets/00000.png": "new cover", "assets/00001.png": "x".repeat(5000) };
        return withEntryField(await archive(manifest, files), "assets/00001.png", uncompressedSizeField, 6000);
      },
      "还原失败：assets/00001.png 已损坏（大小与记录不符）",
    ],
  ])("%s", async (_name, makeArchive, message) => {
    const { data, zipPath } = await hostWithOldPages();
    writeFileSync(zipPath, await makeArchive());
    const pagesBefore = await listPages();
    const filesBefore = filesBelow(data);
    const calls = watchHostCalls();

    expect(await restoreBackup()).toBeNull();
    expect(messagesShown(calls)).toEqual([{ message, title: "还原失败", kind: "error" }]);
    expect(await listPages()).toEqual(pagesBefore);
    expect(readFileSync(join(data, `covers/${oldId}.png`), "utf8")).toBe("old cover");
    // Files are staged outside the stored ones and go again when the restore fails.
    expect(filesBelow(data)).toEqual(filesBefore);
    // Nothing of an archive is held whole, whatever it holds or claims.
    expect(host().peakResidentMiB()).toBeLessThan(256);
    // Inflating the 64 MiB bomb takes a while on a busy machine.
  }, 30_000);
});

describe("archive entry names", () => {
  it("are only looked up, never made into paths", async () => {
    const { data, zipPath } = await hostWithOldPages();
    const outside = join(home, "escaped.png");
    const names = ["assets/../../../../escaped.png", `assets/${outside}`, outside];
    const zip = new JSZip();
    zip.file(
      "manifest.json",
      JSON.stringify(backup(manifestPage(newId, { content: doc(...names.map(image)), cover: `{"type":"image","path":"${names[0]}"}` }))),
    );
    for (const name of names) zip.file(name, "payload");
    writeFileSync(zipPath, await zip.generateAsync({ type: "uint8array" }));

    const restored = await restoreBackup();
    expect(restored).not.toBeNull();
    expect(existsSync(outside)).toBe(false);
    const written = filesBelow(home).filter((file) => file.includes("payload") || !file.startsWith(".config"));
    for (const file of written) expect(file).toMatch(/^(hostile\.zip|dialog-answers-.*\.json|\.local\/share\/com\.papyra\.local\/(page-assets|covers)\/.+)$/);
    const paths = JSON.parse((restored?.pages[0]?.content as string)).content.map((node: { attrs: { filePath: string } }) => node.attrs.filePath);
    for (const [index, path] of paths.entries()) {
      // A name the archive holds under exactly that key is extracted to a fresh name in the page folder; others stay.
      if (path.startsWith(data)) expect(path).toMatch(new RegExp(`^${data}/page-assets/${newId}/[0-9a-f-]{36}\\.png$`));
      else expect(path).toBe(names[index]);
    }
  });
});
