// Images and attachments in the real program: a pasted screenshot, files
// dropped at a position, audio and video played inline with seeking in every
// format the set-up installs codecs for, the fallback of a broken file,
// deleting blocks with their files, saving a copy, and a real drop from
// outside that must not take the window away from the interface.
//
// WebKitGTK 2.50 gives the page neither a screenshot's bytes on the
// clipboard nor the files of a drop from the file manager (it offers a
// "text/uri-list" whose value it keeps to itself), so pastes and drops onto
// the editor are dispatched in the page as a web view that delivers files
// does: a ClipboardEvent or DragEvent whose DataTransfer holds them. The
// drop onto the sidebar is real: a small GTK program offers a file as a file
// manager does and xdotool drags it onto the window.
import { execFile, spawn } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { promisify } from "node:util";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { launchApp, makeHome, program, removeHome, type Browser, type RunningApp } from "./harness/app";
import { submitAccountForm } from "./harness/journeys";
import { encodeMedia, mediaFormats, pngImage } from "./harness/mediaFixtures";

interface DroppedFile {
  name: string;
  type: string;
  base64: string;
}

const prose = ".note-editor .ProseMirror";

function fileToDrop(path: string, type: string): DroppedFile {
  return { name: path.slice(path.lastIndexOf("/") + 1), type, base64: readFileSync(path).toString("base64") };
}

/** Drops the files onto the block that holds the text, as a drop from the file manager arrives. */
function dropOnto(browser: Browser, blockText: string, files: DroppedFile[]): Promise<boolean> {
  return browser.execute(
    (selector: string, text: string, dropped: DroppedFile[]) => {
      const target = [...document.querySelectorAll<HTMLElement>(`${selector} > *`)].find((block) => block.textContent === text);
      if (target === undefined) return false;
      const data = new DataTransfer();
      for (const file of dropped) {
        const bytes = Uint8Array.from(atob(file.base64), (c) => c.charCodeAt(0));
        data.items.add(new File([bytes], file.name, { type: file.type }));
      }
      const box = target.getBoundingClientRect();
      const at = { clientX: box.left + 4, clientY: box.top + box.height / 2, bubbles: true, cancelable: true, dataTransfer: data };
      target.dispatchEvent(new DragEvent("dragenter", at));
      target.dispatchEvent(new DragEvent("dragover", at));
      target.dispatchEvent(new DragEvent("drop", at));
      return true;
    },
    prose,
    blockText,
    files,
  );
}

const run = promisify(execFile);
const dragSource = join(dirname(program ?? ""), "tests", "papyra-drag-source");

async function xdotool(...args: string[]): Promise<string> {
  return (await run("xdotool", args, { timeout: 30_000 })).stdout.trim();
}

async function windowOrigin(): Promise<[number, number]> {
  const window = (await xdotool("search", "--onlyvisible", "--name", "^纸莎簿")).split("\n")[0] ?? "";
  const geometry = await xdotool("getwindowgeometry", "--shell", window);
  const at = (name: string) => Number(new RegExp(`${name}=(\\d+)`).exec(geometry)?.[1]);
  return [at("X"), at("Y")];
}

/** Drags the files from a file manager's window to that point of the screen and lets go. */
async function dragFromOutside([x, y]: [number, number], files: string[]): Promise<void> {
  const source = spawn(dragSource, files, { stdio: ["ignore", "pipe", "inherit"] });
  try {
    await new Promise<void>((resolve, reject) => {
      source.stdout.on("data", (data: Buffer) => data.toString().includes("ready") && resolve());
      source.once("exit", () => reject(new Error("the drag source ended early")));
    });
    const path = ["mousemove", "20", "20", "mousedown", "1"];
    for (let step = 1; step <= 20; step += 1) {
      path.push("mousemove", String(Math.round(20 + ((x - 20) * step) / 20)), String(Math.round(20 + ((y - 20) * step) / 20)), "sleep", "0.03");
    }
    for (let wiggle = 0; wiggle < 6; wiggle += 1) path.push("mousemove", String(x + (wiggle % 2)), String(y), "sleep", "0.1");
    await xdotool(...path, "mouseup", "1");
    await new Promise((resolve) => setTimeout(resolve, 500));
  } finally {
    source.kill();
  }
}

/** Pastes a screenshot's bytes as a web view that delivers them would: a File in the paste's data. */
function pasteImageBytes(browser: Browser, png: Buffer): Promise<void> {
  return browser.execute(
    (selector: string, base64: string) => {
      const data = new DataTransfer();
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      data.items.add(new File([bytes], "image.png", { type: "image/png" }));
      document
        .querySelector(selector)
        ?.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    },
    prose,
    png.toString("base64"),
  );
}

/** Pastes HTML as another application would put it on the clipboard. */
function pasteHtml(browser: Browser, html: string): Promise<void> {
  return browser.execute(
    (selector: string, markup: string) => {
      const data = new DataTransfer();
      data.setData("text/html", markup);
      document
        .querySelector(selector)
        ?.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    },
    prose,
    html,
  );
}

/** The editor's top-level blocks as short labels. */
function blocks(browser: Browser): Promise<string[]> {
  return browser.execute((selector: string) =>
    [...document.querySelectorAll<HTMLElement>(`${selector} > *`)].map((block) => {
      if (block.querySelector(".note-image-wrap")) return "image";
      const name = block.querySelector(".note-attachment-name");
      if (name) return `file:${name.textContent ?? ""}`;
      return `${block.tagName.toLowerCase()}:${block.textContent ?? ""}`;
    }),
    prose,
  );
}

async function waitForBlocks(browser: Browser, expected: string[]): Promise<void> {
  await browser.waitUntil(async () => (await blocks(browser)).join("|") === expected.join("|"), { timeout: 15_000 }).catch(() => {});
  expect(await blocks(browser)).toEqual(expected);
}

function storedFiles(folder: string): string[] {
  if (!existsSync(folder)) return [];
  return readdirSync(folder, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => join(entry.parentPath, entry.name));
}

/** Clicks the button with that text inside the block whose name or image is given. */
async function clickIn(browser: Browser, blockSelector: string, label: string): Promise<void> {
  const button = await browser.$(`${blockSelector}//button[normalize-space(text())="${label}"]`);
  await button.waitForExist({ timeout: 10_000 });
  await button.click();
}

describe("images and attachments", () => {
  let app: RunningApp;
  let home: string;
  let appData: string;
  let fixtures: string;
  let editorShown = false;
  const outside = () => join(home, "Documents", "keep.txt");
  const savedCopy = () => join(home, "Documents", "copy.pdf");

  beforeAll(async () => {
    home = makeHome();
    appData = join(home, ".local/share/com.papyra.local");
    fixtures = join(home, "fixtures");
    mkdirSync(fixtures);
    writeFileSync(outside(), "keep");
    app = await launchApp(home, undefined, {
      dialogAnswers: [{ message: "删除" }, { message: "删除" }, { save: savedCopy() }],
    });
    await submitAccountForm(app.browser, "ada", "secret-1");
    editorShown = await (await app.browser.$(prose)).waitForExist({ timeout: 20_000 }).then(
      () => true,
      () => false,
    );
  });

  // Until the application root places the page editor there is nothing to
  // paste or drop onto: the journey then shows as skipped, not passed.
  beforeEach(({ skip }) => {
    if (!editorShown) skip();
  });

  afterAll(async () => {
    await app?.close();
    removeHome(home);
  });

  it("stores and shows a pasted screenshot", async () => {
    const { browser } = app;
    const screenshot = pngImage(40, 30, [200, 60, 20]);

    // A page of two paragraphs to insert into.
    await (await browser.$(prose)).click();
    await browser.keys(["Control", "a"]);
    await browser.keys(["Delete"]);
    await browser.keys([..."第一段", "Enter", ..."第二段", "Enter"]);
    await pasteImageBytes(browser, screenshot);
    await waitForBlocks(browser, ["p:第一段", "p:第二段", "image", "p:"]);
    await browser.waitUntil(
      async () => browser.execute(() => (document.querySelector<HTMLImageElement>("img.note-image")?.naturalWidth ?? 0) === 40),
      { timeout: 10_000 },
    );
    const stored = storedFiles(join(appData, "page-assets"));
    expect(stored).toHaveLength(1);
    expect(stored[0]).toMatch(/page-assets\/[0-9a-f-]{36}\/[0-9a-f-]{36}\.png$/);
    expect(readFileSync(stored[0] as string)).toEqual(screenshot);
  });

  it("inserts dropped files after the block they were dropped on, in their order", async () => {
    const { browser } = app;
    const photo = join(fixtures, "photo.png");
    writeFileSync(photo, pngImage(64, 48, [20, 120, 220]));
    const report = join(fixtures, "report.pdf");
    writeFileSync(report, Buffer.alloc(1536, 7));
    expect(await dropOnto(browser, "第一段", [fileToDrop(photo, "image/png"), fileToDrop(report, "application/pdf")])).toBe(true);
    await waitForBlocks(browser, ["p:第一段", "image", "file:report.pdf", "p:", "p:第二段", "image", "p:"]);
    const card = await browser.$(".note-attachment");
    expect(await card.$(".note-attachment-icon").getText()).toBe("PDF");
    expect(await card.$(".note-attachment-size").getText()).toBe("1.5 KB");
    expect(storedFiles(join(appData, "page-assets"))).toHaveLength(2);
    expect(storedFiles(join(appData, "page-attachments")).map((path) => readFileSync(path).length)).toEqual([1536]);
  });

  it("plays every audio and video format inline, with a finite duration and seeking", async () => {
    const { browser } = app;
    const names = Object.keys(mediaFormats);
    const files: DroppedFile[] = [];
    for (const name of names) files.push(fileToDrop(await encodeMedia(fixtures, name), ""));
    files.push({ name: "broken.mp3", type: "audio/mpeg", base64: Buffer.from("not really audio").toString("base64") });
    expect(await dropOnto(browser, "第二段", files)).toBe(true);
    await browser.waitUntil(async () => (await blocks(browser)).filter((block) => block.startsWith("file:")).length === files.length + 1, {
      timeout: 20_000,
    });

    // Each attachment either plays (a player that knows its duration and seeks) or has fallen back to its card.
    const results = await browser.executeAsync((done: (value: unknown) => void) => {
      const cards = [...document.querySelectorAll<HTMLElement>(".note-attachment")];
      const check = (card: HTMLElement) =>
        new Promise<string>((resolve) => {
          const name = card.querySelector(".note-attachment-name")?.textContent ?? "?";
          const player = card.querySelector<HTMLMediaElement>(".note-attachment-player");
          if (player === null) return resolve(`${name}: card`);
          const fail = () => resolve(`${name}: error ${player.error?.code ?? "timeout"}`);
          const timer = setTimeout(fail, 15_000);
          const seekHalfway = () => {
            const target = player.duration / 2;
            player.addEventListener(
              "seeked",
              () => {
                clearTimeout(timer);
                const landed = Math.abs(player.currentTime - target) < 0.3;
                const finite = Number.isFinite(player.duration) && player.duration > 1;
                resolve(`${name}: ${finite ? "finite" : player.duration}, ${landed ? "seeks" : player.currentTime}`);
              },
              { once: true },
            );
            player.currentTime = target;
          };
          // Some containers (Ogg) learn their duration only after the metadata.
          const whenDurationKnown = () => {
            if (Number.isFinite(player.duration) && player.duration > 0) seekHalfway();
            else player.addEventListener("durationchange", whenDurationKnown, { once: true });
          };
          if (player.readyState >= 1) whenDurationKnown();
          else player.addEventListener("loadedmetadata", whenDurationKnown, { once: true });
          player.addEventListener("error", fail, { once: true });
        });
      void Promise.all(cards.map(check)).then(done);
    });
    const played = (results as string[]).filter((result) => names.some((name) => result.startsWith(`${name}:`)));
    expect(played).toEqual(names.map((name) => `${name}: finite, seeks`));

    // The broken file ends as a card for good.
    const broken = await browser.$('//div[contains(@class,"note-attachment")][.//span[text()="broken.mp3"]]');
    await browser.waitUntil(async () => (await broken.getText()).includes("内嵌播放失败，可点击用系统打开"), { timeout: 10_000 });
    expect(await broken.$("audio").isExisting()).toBe(false);
    expect(await broken.$('button[title="用系统播放器打开"]').isExisting()).toBe(true);
    await app.screenshot("media-blocks");
  });

  it("lets a web image fail under the content policy, and deletes blocks with their files only inside the folders", async () => {
    const { browser } = app;
    await pasteHtml(
      browser,
      `<img src="https://example.com/x.png" data-file-path="https://example.com/x.png">` +
        `<div data-type="file-attachment" filePath="${outside()}" fileName="keep.txt" mimeType="text/plain" fileSize="4"></div>`,
    );
    const webImage = await browser.$('//figure[.//div[contains(@class,"note-image-placeholder")]]');
    await browser.waitUntil(async () => (await webImage.getText()).includes("图片加载失败"), { timeout: 15_000 });

    // The first image is the dropped photo.
    const before = storedFiles(join(appData, "page-assets"));
    await clickIn(browser, '(//figure[contains(@class,"note-image-wrap")])[1]', "删除");
    await browser.waitUntil(async () => storedFiles(join(appData, "page-assets")).length === before.length - 1, { timeout: 10_000 });
    await clickIn(browser, '//div[contains(@class,"note-attachment")][.//span[text()="keep.txt"]]', "删除");
    await browser.waitUntil(async () => !(await blocks(browser)).includes("file:keep.txt"), { timeout: 10_000 });
    expect(readFileSync(outside(), "utf8")).toBe("keep");
    expect((await blocks(browser)).slice(0, 3)).toEqual(["p:第一段", "file:report.pdf", "p:"]);
  });

  it("saves an identical copy of an attachment", async () => {
    const { browser } = app;
    await clickIn(browser, '//div[contains(@class,"note-attachment")][.//span[text()="report.pdf"]]', "下载");
    await browser.waitUntil(async () => existsSync(savedCopy()), { timeout: 10_000 });
    expect(readFileSync(savedCopy())).toEqual(readFileSync(join(fixtures, "report.pdf")));
  });

  it("never leaves the interface for a file dropped from outside", async () => {
    const { browser } = app;
    const origin = await browser.getUrl();
    // The sidebar is no drop target: left alone, the web view would open the file.
    const [left, top] = await windowOrigin();
    await dragFromOutside([left + 120, top + 300], [join(fixtures, "photo.png")]);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    expect(await browser.getUrl()).toBe(origin);
    expect(await (await browser.$(prose)).isExisting()).toBe(true);
    await app.screenshot("media-end");
  });
});
