// Images and attachments in the real program: a pasted screenshot, files
// dropped at a position, audio and video played inline with seeking in every
// format the set-up installs codecs for, the fallback of a broken file,
// deleting blocks with their files, saving a copy, and a real drop from
// outside that must not take the window away from the interface.
//
// The editor's side of pastes and drops is driven here with the events the
// page receives (a ClipboardEvent or DragEvent whose DataTransfer holds the
// files); externalFiles.test.ts brings them in from other programs through
// the window shell. The drop onto the sidebar is real: a small GTK program
// offers a file as a file manager does and xdotool drags it onto the window.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { launchApp, makeHome, removeHome, type Browser, type RunningApp } from "./harness/app";
import { submitAccountForm, typeKeys } from "./harness/journeys";
import { encodeMedia, mediaFormats, pngImage } from "./harness/mediaFixtures";
import { silentWav } from "./harness/silentWav.mjs";
import { dragFromOutside, windowOrigin } from "./harness/otherPrograms";
import { blocks, byteCalls, prose, startCountingByteCalls, storedFiles, waitForBlocks } from "./harness/pageBlocks";

interface DroppedFile {
  name: string;
  type: string;
  base64: string;
}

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
  const outside = () => join(home, "Documents", "keep.txt");
  const savedCopy = () => join(home, "Documents", "copy.pdf");

  beforeAll(async () => {
    home = makeHome();
    appData = join(home, ".local/share/com.papyra.local");
    fixtures = join(home, "fixtures");
    mkdirSync(fixtures);
    writeFileSync(outside(), "keep");
    app = await launchApp(home, undefined, {
      dialogAnswers: [
        { open: join(fixtures, "picked.png") },
        { open: [join(fixtures, "notes.md")] },
        { message: "删除" },
        { message: "删除" },
        { save: savedCopy() },
      ],
    });
    await submitAccountForm(app.browser, "ada", "secret-1");
    await (await app.browser.$(prose)).waitForExist({ timeout: 20_000 });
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
    await startCountingByteCalls(browser);
    expect(await dropOnto(browser, "第一段", [fileToDrop(photo, "image/png"), fileToDrop(report, "application/pdf")])).toBe(true);
    await waitForBlocks(browser, ["p:第一段", "image", "file:report.pdf", "p:", "p:第二段", "image", "p:"]);
    // One call per file stores it, and the image shows from the disk, not from a read of what was written.
    const shownFrom = () =>
      browser.execute(() => [...document.querySelectorAll<HTMLImageElement>("img.note-image")].find((img) => img.naturalWidth === 64)?.src ?? "");
    await browser.waitUntil(async () => (await shownFrom()) !== "", { timeout: 10_000 });
    expect(await shownFrom()).toMatch(/^http:\/\/127\.0\.0\.1:\d+\/[0-9a-f]+\//);
    expect(await byteCalls(browser)).toEqual({ posted: ["plugin:stored-files|store", "plugin:stored-files|store"], fetched: 0 });
    const card = await browser.$(".note-attachment");
    expect(await card.$(".note-attachment-icon").getText()).toBe("PDF");
    expect(await card.$(".note-attachment-size").getText()).toBe("1.5 KB");
    expect(storedFiles(join(appData, "page-assets"))).toHaveLength(2);
    expect(storedFiles(join(appData, "page-attachments")).map((path) => readFileSync(path).length)).toEqual([1536]);
  });

  it("stores and shows an image and an attachment picked from the insert menu", async () => {
    const { browser } = app;
    writeFileSync(join(fixtures, "picked.png"), pngImage(30, 30, [90, 90, 200]));
    writeFileSync(join(fixtures, "notes.md"), "# 笔记\n");
    // The cursor waits in the empty paragraph after the dropped files.
    await typeKeys(browser, "/图片");
    await browser.keys("Enter");
    await waitForBlocks(browser, ["p:第一段", "image", "file:report.pdf", "image", "p:", "p:第二段", "image", "p:"]);
    await typeKeys(browser, "/附件");
    await browser.keys("Enter");
    await waitForBlocks(browser, ["p:第一段", "image", "file:report.pdf", "image", "file:notes.md", "p:", "p:第二段", "image", "p:"]);
    const card = await browser.$('//div[contains(@class,"note-attachment")][.//span[text()="notes.md"]]');
    expect(await card.$(".note-attachment-icon").getText()).toBe("MD");
    expect(await card.$(".note-attachment-size").getText()).toBe("9 B");
    expect(storedFiles(join(appData, "page-assets"))).toHaveLength(3);
  });

  it("plays every audio and video format inline, with a finite duration and seeking", async () => {
    const { browser } = app;
    const names = Object.keys(mediaFormats);
    const files: DroppedFile[] = [];
    for (const name of names) files.push(fileToDrop(await encodeMedia(fixtures, name), ""));
    files.push({ name: "broken.mp3", type: "audio/mpeg", base64: Buffer.from("not really audio").toString("base64") });
    expect(await dropOnto(browser, "第二段", files)).toBe(true);
    const expected = [...names, "broken.mp3"].map((name) => `file:${name}`);
    await browser.waitUntil(async () => {
      const shown = await blocks(browser);
      return expected.every((block) => shown.includes(block));
    }, { timeout: 20_000 });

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
            // The duration is known from the metadata alone, before anyone pressed play.
            const unplayed = player.paused && player.played.length === 0;
            const target = player.duration / 2;
            player.addEventListener(
              "seeked",
              () => {
                clearTimeout(timer);
                const landed = Math.abs(player.currentTime - target) < 0.3;
                const finite = Number.isFinite(player.duration) && player.duration > 1;
                resolve(`${name}: ${finite ? "finite" : player.duration}${unplayed ? "" : " after play"}, ${landed ? "seeks" : player.currentTime}`);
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

  it("plays a large attachment imported without a size straight from the disk, never reading it into the page", async () => {
    const { browser } = app;
    // 300 MB of silence behind a WAV header: about 28 minutes, sparse on the disk.
    const long = join(appData, "page-attachments", "imported", "long.wav");
    mkdirSync(join(appData, "page-attachments", "imported"), { recursive: true });
    const size = 300 * 1024 * 1024;
    silentWav(long, size);

    await startCountingByteCalls(browser);
    await pasteHtml(browser, `<div data-type="file-attachment" filePath="${long}" fileName="long.wav" mimeType="audio/wav" fileSize="0"></div>`);
    const state = await browser.executeAsync((done: (value: unknown) => void) => {
      const card = [...document.querySelectorAll(".note-attachment")].find((element) => element.textContent?.includes("long.wav"));
      const player = card?.querySelector<HTMLMediaElement>(".note-attachment-player");
      if (!player) return done("no player");
      const report = () => done({ duration: Math.round(player.duration), paused: player.paused && player.played.length === 0 });
      if (player.readyState >= 1) report();
      else player.addEventListener("loadedmetadata", report, { once: true });
      player.addEventListener("error", () => done(`error ${player.error?.code}`), { once: true });
    });
    expect(state).toEqual({ duration: Math.round((size - 44) / (44_100 * 4)), paused: true });
    expect(await byteCalls(browser)).toEqual({ posted: [], fetched: 0 });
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
    expect((await blocks(browser)).slice(0, 3)).toEqual(["p:第一段", "file:report.pdf", "image"]);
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

  it("shows an image outside the stored-file folders from its asset URL", async () => {
    const { browser } = app;
    const elsewhere = join(appData, "elsewhere", "old.png");
    mkdirSync(dirname(elsewhere), { recursive: true });
    writeFileSync(elsewhere, pngImage(40, 30, [200, 40, 40]));
    await pasteHtml(browser, `<img src="${elsewhere}" data-file-path="${elsewhere}">`);
    const shownFrom = () =>
      browser.execute(() => [...document.querySelectorAll<HTMLImageElement>("img.note-image")].find((img) => img.naturalWidth === 40)?.src ?? "");
    await browser.waitUntil(async () => (await shownFrom()) !== "", { timeout: 10_000 });
    expect(await shownFrom()).toMatch(/^asset:\/\/localhost\//);
  });
});
