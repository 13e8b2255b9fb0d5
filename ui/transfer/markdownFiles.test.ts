import { execFileSync } from "node:child_process";
import { readFileSync, symlinkSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { markdownToDocJson } from "./markdownBlocks";
import { cleanReference, importMarkdownToContent, resolveAssetReference } from "./markdownFiles";
import { appDataDir, filesBelow, writeFileAt } from "./testing/transferHost";

let host: HeadlessHost;
let mdDir: string;
beforeEach(async () => {
  host = await startHeadlessHost();
  mdDir = join(host.home, "notes");
  writeFileAt(mdDir, "cat.png", "cat");
  writeFileAt(mdDir, "my pic.JPG", "pic");
  writeFileAt(mdDir, "docs/报告.pdf", "pdf");
});
afterEach(async () => {
  await host.stop();
});

const pageId = "5a6b7c8d-3333-4c4d-8e5f-000000000001";
const copyPattern = () => new RegExp(`^${appDataDir(host.home)}/page-assets/${pageId}/[0-9a-f-]{36}\\.(png|jpg|pdf|bin)$`);

describe("cleanReference", () => {
  it.each([
    ["  <./a b.png>  ", "./a b.png"],
    ["file:///home/u/a.png", "/home/u/a.png"],
    ["FILE:///C:/Users/a.png", "C:/Users/a.png"],
    ["my%20pic.png", "my pic.png"],
    ["100%.png", "100%.png"],
  ])("%j is %j", (reference, cleaned) => {
    expect(cleanReference(reference)).toBe(cleaned);
  });
});

describe("resolveAssetReference", () => {
  it.each([
    ["./cat.png", "cat"],
    ["cat.png", "cat"],
    ["<cat.png>", "cat"],
    ["my%20pic.JPG", "pic"],
    ["docs\\报告.pdf", "pdf"],
    ["./docs/报告.pdf", "pdf"],
  ])("finds %j in the Markdown file's folder and copies it", async (reference, bytes) => {
    const resolved = await resolveAssetReference(pageId, mdDir, reference);
    expect(resolved.missing).toBe(false);
    expect(resolved.path).toMatch(copyPattern());
    expect(readFileSync(resolved.path, "utf8")).toBe(bytes);
  });

  it("keeps the leading slash of a file: address", async () => {
    const resolved = await resolveAssetReference(pageId, "/nowhere", `file://${join(mdDir, "cat.png")}`);
    expect(resolved.missing).toBe(false);
    expect(readFileSync(resolved.path, "utf8")).toBe("cat");
  });

  it.each([
    ["a web address", "https://e.org/a.png", { path: "https://e.org/a.png", missing: false }],
    ["an empty reference", "  ", { path: "", missing: false }],
    ["a missing file", "./gone%20away.png", { path: "./gone away.png", missing: true }],
    ["a device", "/dev/zero", { path: "/dev/zero", missing: true }],
    ["the program's environment", "/proc/self/environ", { path: "/proc/self/environ", missing: true }],
    // package.json lies in the host's working directory, not beside the Markdown file.
    ["a file of the working directory", "package.json", { path: "package.json", missing: true }],
  ])("leaves %s as it is", async (_name, reference, expected) => {
    expect(await resolveAssetReference(pageId, mdDir, reference)).toEqual(expected);
  });

  it("copies nothing from a link that leads into /proc", async () => {
    symlinkSync("/proc/self/environ", join(mdDir, "environ.png"));
    expect(await resolveAssetReference(pageId, mdDir, "environ.png")).toEqual({ path: "environ.png", missing: true });
    expect(filesBelow(join(appDataDir(host.home), "page-assets"))).toEqual([]);
  });

  it("counts a FIFO as missing without waiting on it", async () => {
    execFileSync("mkfifo", [join(mdDir, "pipe.png")]);
    expect(await resolveAssetReference(pageId, mdDir, "pipe.png")).toEqual({ path: "pipe.png", missing: true });
  });
});

describe("importMarkdownToContent", () => {
  it("copies every local reference, counts the missing ones and keeps web ones", async () => {
    const markdown = [
      "# 标题",
      "![猫](cat.png)",
      "![](https://e.org/x.png)",
      "![丢](./gone.png)",
      "[📎 报告.pdf](docs/报告.pdf)",
      '<img src="cat.png" alt="又一只">',
    ].join("\n");
    const pieces: string[] = [];
    const { missingAssets } = await importMarkdownToContent(pageId, new TextEncoder().encode(markdown), mdDir, async (piece) => {
      pieces.push(new TextDecoder().decode(piece));
    });
    const content = pieces.join("");
    expect(missingAssets).toBe(1);
    const [cat, web, gone, report, again] = JSON.parse(content).content;
    expect(cat.attrs.filePath).toMatch(copyPattern());
    expect(cat.attrs.src).toBe(cat.attrs.filePath);
    expect(again.attrs.filePath).toMatch(copyPattern());
    expect(again.attrs.filePath).not.toBe(cat.attrs.filePath);
    expect(web.attrs).toEqual({ alt: "", filePath: "https://e.org/x.png", src: "https://e.org/x.png" });
    expect(gone.attrs).toEqual({ alt: "丢", filePath: "./gone.png", src: "./gone.png" });
    expect(report.attrs).toMatchObject({ fileName: "报告.pdf", mimeType: "", fileSize: 0 });
    expect(readFileSync(report.attrs.filePath, "utf8")).toBe("pdf");
  });

  it("hands over a long document in pieces of whole characters that join to the converter's JSON", async () => {
    // Blocks longer than a piece, of three- and four-byte characters, so that pieces end inside blocks.
    const markdown = ["# 长文", "汉字😀".repeat(300_000), "- 列表 **粗**", "😀".repeat(200_001)].join("\n\n");
    const strict = new TextDecoder("utf-8", { fatal: true });
    const pieces: Uint8Array[] = [];
    await importMarkdownToContent(pageId, new TextEncoder().encode(markdown), mdDir, async (piece) => {
      // A piece is written over once its write has settled.
      pieces.push(piece.slice());
    });
    expect(pieces.length).toBeGreaterThan(2);
    expect(pieces.map((piece) => strict.decode(piece)).join("")).toBe(markdownToDocJson(markdown));
  });
});
