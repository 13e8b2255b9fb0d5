import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { duplicatePage } from "./duplicatePage";
import { getPage } from "./pageQueries";
import { page, seedPages, tableRows } from "./testing/pageTable";

let host: HeadlessHost;
beforeEach(async () => {
  host = await startHeadlessHost();
});
afterEach(async () => {
  await host.stop();
});

const content = JSON.stringify({
  type: "doc",
  content: [{ type: "paragraph", content: [{ type: "text", text: "正文" }] }],
});

describe("duplicatePage", () => {
  it.each([
    { title: "  周报  ", copyTitle: "周报 副本" },
    { title: "   ", copyTitle: "无标题 副本" },
  ])("copies $title as the last sibling titled $copyTitle", async ({ title, copyTitle }) => {
    await seedPages([
      page("parent"),
      page("source", {
        parent_id: "parent",
        sort_order: 1,
        title,
        content,
        icon: "📚",
        is_pinned: true,
        cover: '{"type":"color","value":"#fff"}',
      }),
      page("sibling", { parent_id: "parent", sort_order: 4 }),
      page("child", { parent_id: "source" }),
    ]);
    const started = Date.now();
    const copy = await duplicatePage("source");
    expect(copy).toEqual({
      id: expect.any(String),
      title: copyTitle,
      content,
      parent_id: "parent",
      sort_order: 5,
      is_pinned: false,
      icon: "📚",
      cover: null,
      created_at: expect.any(Number),
      updated_at: expect.any(Number),
    });
    expect(copy.created_at).toBeGreaterThanOrEqual(started);
    expect(await getPage(copy.id)).toEqual(copy);
    // Children stay with the source.
    expect((await tableRows()).filter((row) => row.parent_id === copy.id)).toEqual([]);
  });

  it("gives the copy its own copies of the stored image and attachment", async () => {
    const appData = join(host.home, ".local/share/com.papyra.local");
    mkdirSync(join(appData, "page-assets/source"), { recursive: true });
    mkdirSync(join(appData, "page-attachments/source"), { recursive: true });
    const imagePath = join(appData, "page-assets/source/i.png");
    const attachmentPath = join(appData, "page-attachments/source/a.pdf");
    writeFileSync(imagePath, "image bytes");
    writeFileSync(attachmentPath, "attachment bytes");
    const withFiles = JSON.stringify({
      type: "doc",
      content: [
        { type: "image", attrs: { src: imagePath, alt: "", title: null, filePath: imagePath } },
        { type: "fileAttachment", attrs: { filePath: attachmentPath, fileName: "a.pdf", mimeType: "", fileSize: 16 } },
        { type: "paragraph" },
      ],
    });
    await seedPages([page("source", { content: withFiles })]);

    const copy = await duplicatePage("source");
    const [image, file] = JSON.parse(copy.content).content;
    expect(image.attrs.filePath).toMatch(new RegExp(`^${join(appData, "page-assets", copy.id)}/[^/]+\\.png$`));
    expect(image.attrs.src).toBe(image.attrs.filePath);
    expect(file.attrs.filePath).toMatch(new RegExp(`^${join(appData, "page-attachments", copy.id)}/[^/]+\\.pdf$`));
    expect(readFileSync(image.attrs.filePath, "utf8")).toBe("image bytes");
    expect(readFileSync(file.attrs.filePath, "utf8")).toBe("attachment bytes");
    expect((await getPage("source"))?.content).toBe(withFiles);
  });

  it("stops when the copy's image folder cannot be made, leaving the titled copy", async () => {
    const appData = join(host.home, ".local/share/com.papyra.local");
    mkdirSync(appData, { recursive: true });
    // A file where the image folder belongs.
    writeFileSync(join(appData, "page-assets"), "");
    const imagePath = join(appData, "page-assets/source/i.png");
    const withImage = JSON.stringify({
      type: "doc",
      content: [{ type: "image", attrs: { src: imagePath, filePath: imagePath } }],
    });
    await seedPages([page("source", { title: "图集", content: withImage })]);

    await expect(duplicatePage("source")).rejects.toMatch(/^cannot create folder .*page-assets/);
    const copy = (await tableRows()).find((row) => row.id !== "source");
    expect(await getPage(copy?.id ?? "")).toMatchObject({
      title: "图集 副本",
      content: '{"type":"doc","content":[{"type":"paragraph"}]}',
    });
  });

  it("refuses a missing page and writes nothing", async () => {
    await expect(duplicatePage("missing")).rejects.toThrow("页面不存在");
    expect(await tableRows()).toEqual([]);
  });
});
