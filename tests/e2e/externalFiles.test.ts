// Files brought into a page from other programs, through the window shell:
// a real drop from a file manager's drag onto the editor, and Ctrl+V of what
// another program put on the clipboard (a screenshot's image, files copied
// in a file manager, plain text, a browser's link). Drags that start inside
// the page stay the page's own.
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { launchApp, makeHome, removeHome, type Browser, type RunningApp } from "./harness/app";
import { submitAccountForm } from "./harness/journeys";
import { pngImage } from "./harness/mediaFixtures";
import { dragFromOutside, dragWithMouse, offerOnClipboard, windowOrigin } from "./harness/otherPrograms";
import { blocks, byteCalls, prose, startCountingByteCalls, storedFiles, waitForBlocks } from "./harness/pageBlocks";

/** The screen point at that fraction of the box of the first element matching the selector that holds the text. */
async function screenPoint(browser: Browser, selector: string, text: string, fx = 0.5, fy = 0.5): Promise<[number, number]> {
  const box = await browser.execute(
    (css: string, wanted: string) => {
      const found = [...document.querySelectorAll<HTMLElement>(css)].find((element) => element.textContent?.includes(wanted));
      const rect = found?.getBoundingClientRect();
      return rect ? [rect.left, rect.top, rect.width, rect.height] : null;
    },
    selector,
    text,
  );
  if (box === null) throw new Error(`no ${selector} holding ${text}`);
  const [left, top] = await windowOrigin();
  const [x, y, width, height] = box as [number, number, number, number];
  return [Math.round(left + x + width * fx), Math.round(top + y + height * fy)];
}

/** Ctrl+V while another program offers that on the clipboard; `before` runs first, with the offer in place. */
async function pasteFromClipboard(browser: Browser, offers: Record<string, string>, before?: () => Promise<void>): Promise<void> {
  const release = await offerOnClipboard(offers);
  try {
    await before?.();
    await browser.keys(["Control", "v"]);
    await new Promise((resolve) => setTimeout(resolve, 1500));
  } finally {
    release();
  }
}

/** A paste event made by a script, as empty as the ones WebKitGTK gives a screenshot. */
function scriptedEmptyPaste(browser: Browser): Promise<void> {
  return browser.execute((selector: string) => {
    document.querySelector(selector)?.dispatchEvent(
      new ClipboardEvent("paste", { clipboardData: new DataTransfer(), bubbles: true, cancelable: true }),
    );
  }, prose);
}

describe("files from other programs", () => {
  let app: RunningApp;
  let home: string;
  let fixtures: string;
  const assets = () => join(home, ".local/share/com.papyra.local", "page-assets");
  const attachments = () => join(home, ".local/share/com.papyra.local", "page-attachments");
  const fixture = (name: string, content: string | Buffer) => {
    const path = join(fixtures, name);
    writeFileSync(path, content);
    return path;
  };

  beforeAll(async () => {
    home = makeHome();
    fixtures = join(home, "fixtures");
    mkdirSync(fixtures);
    app = await launchApp(home);
    await submitAccountForm(app.browser, "ada", "secret-1");
    const editor = await app.browser.$(prose);
    await editor.waitForExist({ timeout: 20_000 });
    await editor.click();
    await app.browser.keys(["Control", "a"]);
    await app.browser.keys(["Delete"]);
    await app.browser.keys([..."第一段", "Enter", ..."第二段"]);
  });

  afterAll(async () => {
    await app?.close();
    removeHome(home);
  });

  it("stores files dropped from a file manager and inserts them after the block under the drop", async () => {
    const { browser } = app;
    const photo = fixture("photo.png", pngImage(64, 48, [20, 120, 220]));
    const report = fixture("report.pdf", Buffer.alloc(1536, 7));
    const folder = join(fixtures, "a folder");
    mkdirSync(folder);

    await startCountingByteCalls(browser);
    await dragFromOutside(await screenPoint(browser, `${prose} > p`, "第一段"), [photo, folder, report]);
    await waitForBlocks(browser, ["p:第一段", "image", "file:report.pdf", "p:", "p:第二段"]);
    // The host copies the files: their bytes go neither into the page nor back.
    await browser.waitUntil(async () => browser.execute(() => document.querySelector<HTMLImageElement>("img.note-image")?.naturalWidth === 64), { timeout: 10_000 });
    expect(await byteCalls(browser)).toEqual({ posted: [], fetched: 0 });
    expect(await (await browser.$(".note-attachment-size")).getText()).toBe("1.5 KB");
    expect(storedFiles(assets()).map((path) => readFileSync(path))).toEqual([readFileSync(photo)]);
    expect(storedFiles(attachments()).map((path) => readFileSync(path))).toEqual([readFileSync(report)]);
    expect(await browser.getUrl()).toMatch(/^papyra:\/\/localhost\//);
    await app.screenshot("external-drop");
  });

  it("pastes a screenshot from the clipboard as an image, for the user's paste only", async () => {
    const { browser } = app;
    await (await browser.$(prose)).click();
    await browser.keys(["Control", "End"]);
    await startCountingByteCalls(browser);
    await pasteFromClipboard(browser, { "image/png": fixture("shot.png", pngImage(40, 30, [200, 60, 20])) }, async () => {
      await scriptedEmptyPaste(browser);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      expect(await blocks(browser)).toEqual(["p:第一段", "image", "file:report.pdf", "p:", "p:第二段"]);
    });
    await waitForBlocks(browser, ["p:第一段", "image", "file:report.pdf", "p:", "p:第二段", "image", "p:"]);
    await browser.waitUntil(
      async () => browser.execute(() => [...document.querySelectorAll<HTMLImageElement>("img.note-image")].map((img) => img.naturalWidth).includes(40)),
      { timeout: 10_000 },
    );
    expect(storedFiles(assets())).toHaveLength(2);
    // A screenshot exists only in memory: its bytes come to the page once and go back once.
    expect(await byteCalls(browser)).toEqual({ posted: ["plugin:stored-files|store"], fetched: 1 });
  });

  it("pastes files copied in a file manager as the files, not their addresses", async () => {
    const { browser } = app;
    const notes = fixture("notes.md", "# 笔记\n");
    const list = fixture("copied.uris", `file://${encodeURI(notes)}\r\nfile://${encodeURI(join(fixtures, "a folder"))}\r\n`);
    await pasteFromClipboard(browser, { "text/uri-list": list });
    await waitForBlocks(browser, ["p:第一段", "image", "file:report.pdf", "p:", "p:第二段", "image", "file:notes.md", "p:"]);
    expect(storedFiles(attachments())).toHaveLength(2);
  });

  it("still pastes text, also a link that comes with an address list", async () => {
    const { browser } = app;
    const link = "https://example.com/a";
    await pasteFromClipboard(browser, { "text/plain": fixture("plain.txt", "普通文字") });
    await browser.keys(["Enter"]);
    await pasteFromClipboard(browser, { "text/uri-list": fixture("link.uris", `${link}\r\n`), "text/plain": fixture("link.txt", link) });
    const shown = await blocks(browser);
    expect(shown.slice(-2)).toEqual(["p:普通文字", `p:${link}`]);
    expect(storedFiles(assets())).toHaveLength(2);
    expect(storedFiles(attachments())).toHaveLength(2);
  });

  it("still moves a block dragged inside the editor", async () => {
    const { browser } = app;
    // Whatever menu the typing left open goes first.
    await browser.keys(["Escape"]);
    const from = await screenPoint(browser, ".note-attachment", "report.pdf", 0.3, 0.5);
    const to = await screenPoint(browser, `${prose} > p`, "第二段", 0.5, 0.9);
    await dragWithMouse(from, to);
    await browser.waitUntil(async () => (await blocks(browser)).indexOf("file:report.pdf") > (await blocks(browser)).indexOf("p:第二段"), {
      timeout: 10_000,
    }).catch(() => {});
    const shown = await blocks(browser);
    expect(shown.filter((block) => block === "file:report.pdf")).toHaveLength(1);
    expect(shown.indexOf("file:report.pdf")).toBe(shown.indexOf("p:第二段") + 1);
    expect(storedFiles(attachments())).toHaveLength(2);
    await app.screenshot("external-end");
  });
});
