import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { deleteStoredFile } from "./deleteStoredFile";
import { duplicateAttachmentNodesInContent, storePageAttachmentBlob } from "./pageAttachmentStore";
import { duplicatePageContentImages, storePageImageBlob } from "./pageImageStore";

let host: HeadlessHost;
let appData: string;
beforeEach(async () => {
  host = await startHeadlessHost();
  appData = join(host.home, ".local/share/com.papyra.local");
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(async () => {
  vi.restoreAllMocks();
  await host.stop();
});

const uuidName = "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}";

function fileAt(path: string, bytes: string): string {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, bytes);
  return path;
}

function expectStoredIn(path: string | null | undefined, folder: string, extension: string): void {
  expect(path).toMatch(new RegExp(`^${join(appData, folder)}/${uuidName}\\.${extension}$`));
}

describe("storing pasted and dropped files", () => {
  it.each([
    ["image/jpeg", "jpg"],
    ["image/svg+xml", "png"],
    ["", "png"],
  ])("an image of type %j is stored whole with the extension %s", async (type, extension) => {
    const path = await storePageImageBlob("p1", new Blob(["图像字节"], { type }));
    expectStoredIn(path, "page-assets/p1", extension);
    expect(readFileSync(path as string, "utf8")).toBe("图像字节");
  });

  it.each([
    { name: " 报告.pdf ", type: "", fileName: "报告.pdf", mimeType: "application/pdf", extension: "pdf" },
    { name: "notes.txt", type: "text/x-custom", fileName: "notes.txt", mimeType: "text/x-custom", extension: "txt" },
    { name: "README", type: "", fileName: "README", mimeType: "application/octet-stream", extension: "bin" },
  ])("an attachment named $name is stored with its record", async ({ name, type, fileName, mimeType, extension }) => {
    const stored = await storePageAttachmentBlob("p1", new Blob(["12345"], { type }), name);
    expect(stored).toEqual({ path: expect.any(String), fileName, mimeType, fileSize: 5 });
    expectStoredIn(stored?.path, "page-attachments/p1", extension);
    expect(readFileSync(stored?.path as string, "utf8")).toBe("12345");
  });

  it("names a file with a blank name by the time", async () => {
    const before = Date.now();
    const stored = await storePageAttachmentBlob("p1", new Blob(["x"]), "  ");
    const time = Number(/^附件-(\d+)\.bin$/.exec(stored?.fileName ?? "")?.[1]);
    expect(time).toBeGreaterThanOrEqual(before);
    expectStoredIn(stored?.path, "page-attachments/p1", "bin");
  });

  it("refuses a page id that would leave the stored-file folders", async () => {
    expect(await storePageImageBlob("../../escaped", new Blob(["x"], { type: "image/png" }))).toBeNull();
    expect(await storePageAttachmentBlob("..", new Blob(["x"]), "a.txt")).toBeNull();
    expect(console.error).toHaveBeenCalledWith("storePageImageBlob failed", expect.anything());
    expect(console.error).toHaveBeenCalledWith("storePageAttachmentBlob failed", expect.anything());
    expect(existsSync(appData)).toBe(false);
    expect(existsSync(join(host.home, ".local/share/escaped"))).toBe(false);
  });
});

describe("duplicating a page's files", () => {
  const image = (attrs: object) => ({
    type: "image",
    attrs: { src: null, alt: "", title: null, filePath: null, ...attrs },
  });
  const attachment = (attrs: object) => ({
    type: "fileAttachment",
    attrs: { filePath: null, fileName: "附件", mimeType: "", fileSize: 0, ...attrs },
  });
  const doc = (...content: object[]) => JSON.stringify({ type: "doc", content });

  it("copies each stored image into the new page's folder; missing and foreign files keep their paths", async () => {
    const first = fileAt(join(appData, "page-assets/src/one.png"), "first");
    const fromImport = fileAt(join(appData, "page-attachments/src/two.webp"), "second");
    const missing = join(appData, "page-assets/src/gone.png");
    const foreign = fileAt(join(host.home, "Documents/secret.png"), "secret");
    const escaping = join(appData, "page-assets/../../../../Documents/secret.png");
    const content = doc(
      image({ src: first, filePath: first, alt: "一" }),
      { type: "details", content: [{ type: "detailsContent", content: [image({ src: missing, filePath: missing })] }] },
      image({ src: foreign, filePath: foreign }),
      image({ src: escaping, filePath: escaping }),
      image({ src: "https://example.com/a.png" }),
      image({ src: fromImport, filePath: fromImport }),
    );

    const copied = JSON.parse(await duplicatePageContentImages("src", "dst", content));
    const attrsAt = (index: number) => copied.content[index].attrs;
    expectStoredIn(attrsAt(0).filePath, "page-assets/dst", "png");
    expect(attrsAt(0)).toEqual({ src: attrsAt(0).filePath, alt: "一", title: null, filePath: attrsAt(0).filePath });
    expect(readFileSync(attrsAt(0).filePath, "utf8")).toBe("first");
    expect(copied.content[1]).toEqual(JSON.parse(content).content[1]);
    expect(attrsAt(2).filePath).toBe(foreign);
    expect(attrsAt(3).filePath).toBe(escaping);
    expect(attrsAt(4)).toEqual({ src: "https://example.com/a.png", alt: "", title: null, filePath: null });
    expectStoredIn(attrsAt(5).filePath, "page-assets/dst", "webp");
    expect(readFileSync(attrsAt(5).src, "utf8")).toBe("second");
    expect(readdirSync(join(appData, "page-assets/dst"))).toHaveLength(2);
  });

  it("copies each stored attachment, changing only its path", async () => {
    const stored = fileAt(join(appData, "page-attachments/src/a.bin"), "pdf bytes");
    const foreign = fileAt(join(host.home, "Documents/b.pdf"), "other");
    const content = doc(
      attachment({ filePath: stored, fileName: "报告.PDF", mimeType: "application/pdf", fileSize: 9 }),
      attachment({ filePath: foreign, fileName: "b.pdf" }),
    );
    const copied = JSON.parse(await duplicateAttachmentNodesInContent("dst", content));
    expectStoredIn(copied.content[0].attrs.filePath, "page-attachments/dst", "pdf");
    expect(copied.content[0].attrs).toEqual({
      ...JSON.parse(content).content[0].attrs,
      filePath: copied.content[0].attrs.filePath,
    });
    expect(readFileSync(copied.content[0].attrs.filePath, "utf8")).toBe("pdf bytes");
    expect(copied.content[1].attrs.filePath).toBe(foreign);
  });

  it.each([
    ["text that is not JSON", "{not json"],
    ["a document without files, as given", '{ "type": "doc", "content": [ {"type":"paragraph"} ] }'],
    [
      "a document whose only file is missing",
      doc(image({ filePath: "/nowhere/x.png" }), attachment({ filePath: "/nowhere/y" })),
    ],
  ])("returns %s unchanged", async (_case, content) => {
    expect(await duplicatePageContentImages("src", "dst", content)).toBe(content);
    expect(await duplicateAttachmentNodesInContent("dst", content)).toBe(content);
  });
});

describe("deleteStoredFile", () => {
  it("removes a stored image or attachment", async () => {
    const image = fileAt(join(appData, "page-assets/p/x.png"), "x");
    const attachment = fileAt(join(appData, "page-attachments/p/y.pdf"), "y");
    await deleteStoredFile(image);
    await deleteStoredFile(join(appData, "page-attachments/p/./z/../y.pdf"));
    expect(existsSync(image)).toBe(false);
    expect(existsSync(attachment)).toBe(false);
  });

  it.each([
    ["a sibling folder sharing the prefix", "page-assets-evil/x", "page-assets-evil/x"],
    ["a path climbing out of the folder", "page-assets/../x", "x"],
    ["a path climbing out of the application folder", "page-attachments/p/../../../outside/x", "../outside/x"],
    ["the folder itself", "page-assets", "page-assets"],
    ["another folder of the application", "covers/x", "covers/x"],
  ])("leaves %s in place", async (_case, given, named) => {
    const target = fileAt(join(appData, named), "kept");
    await deleteStoredFile(`${appData}/${given}`);
    expect(readFileSync(target, "utf8")).toBe("kept");
  });

  it("leaves files outside the application data and relative paths alone", async () => {
    const outside = fileAt(join(host.home, "Documents/keep.txt"), "kept");
    await deleteStoredFile(outside);
    await deleteStoredFile("page-assets/p/x.png");
    await deleteStoredFile("");
    expect(readFileSync(outside, "utf8")).toBe("kept");
  });

  it("logs a removal that fails and goes on", async () => {
    const missing = join(appData, "page-assets/p/gone.png");
    await expect(deleteStoredFile(missing)).resolves.toBeUndefined();
    expect(console.warn).toHaveBeenCalledWith("deleteStoredFile failed", missing, expect.anything());
  });
});
