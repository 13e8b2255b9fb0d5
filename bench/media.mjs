#!/usr/bin/env node
// Storing and showing images, playing audio from the disk, and giving memory
// back, in the real program:
// - 20 PNG images of about 5 MB each are dragged from a file manager (a small
//   GTK drag source, driven with xdotool) onto a page: the time from the drop
//   to all 20 shown, beside a `cp` of the same files, run before and after
//   the drop in the same run;
// - the PSS of the web process before that page, with its images, and after
//   leaving it (and its private memory, which other programs do not move);
// - a page with a 300 MB WAV attachment (imported from Markdown, so without
//   a size): how much the web process grows with it open, and how soon after
//   the page opens its player knows the duration, without play.
//
// Usage: xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- \
//          node bench/media.mjs build/papyra-automation
import { execFileSync, spawn, spawnSync } from "node:child_process";
import { randomBytes } from "node:crypto";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { crc32, deflateSync } from "node:zlib";
import { silentWav } from "../tests/e2e/harness/silentWav.mjs";
import { createAccount } from "./lib/papyra.mjs";
import { launch, makeHome, median, removeHome, sleep } from "./lib/webdriver.mjs";

const [binary] = process.argv.slice(2);
if (!binary) {
  console.error("usage: node bench/media.mjs PAPYRA_TEST_BUILD");
  process.exit(2);
}
const imageCount = 20;
// Noise does not compress: 1440 x 1160 RGB pixels make a PNG of about 5 MB.
const [width, height] = [1440, 1160];
const attachmentBytes = 300 * 1024 * 1024;
const dragSource = join(dirname(resolve(binary)), "tests", "papyra-drag-source");

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4);
  const sum = Buffer.alloc(4);
  sum.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, sum]);
}

function noisePng() {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.writeUInt8(8, 8);
  header.writeUInt8(2, 9);
  const row = width * 3 + 1;
  const pixels = randomBytes(row * height);
  for (let y = 0; y < height; y++) pixels[y * row] = 0;
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return Buffer.concat([signature, chunk("IHDR", header), chunk("IDAT", deflateSync(pixels, { level: 0 })), chunk("IEND", Buffer.alloc(0))]);
}

const xdotool = (...args) => execFileSync("xdotool", args, { encoding: "utf8" }).trim();

/** The screen point of the middle of the editor's last block. */
async function dropPoint(app) {
  const box = await app.execute(`
    const box = document.querySelector(".note-editor .ProseMirror").lastElementChild.getBoundingClientRect();
    return [box.left + 8, box.top + box.height / 2];`);
  const window = xdotool("search", "--onlyvisible", "--name", "^纸莎簿").split("\n")[0];
  const geometry = xdotool("getwindowgeometry", "--shell", window);
  const at = (name) => Number(new RegExp(`${name}=(\\d+)`).exec(geometry)?.[1]);
  return [Math.round(at("X") + box[0]), Math.round(at("Y") + box[1])];
}

/** Drags the files from a file manager's window onto that screen point, as a user does. */
async function dragFromOutside([x, y], files) {
  const source = spawn(dragSource, files, { stdio: ["ignore", "pipe", "inherit"] });
  try {
    await new Promise((done, fail) => {
      source.stdout.on("data", (data) => data.toString().includes("ready") && done());
      source.once("exit", () => fail(new Error("the drag source ended early")));
    });
    const path = ["mousemove", "20", "20", "mousedown", "1"];
    for (let step = 1; step <= 20; step++) {
      path.push("mousemove", String(Math.round(20 + ((x - 20) * step) / 20)), String(Math.round(20 + ((y - 20) * step) / 20)), "sleep", "0.03");
    }
    for (let wiggle = 0; wiggle < 6; wiggle++) path.push("mousemove", String(x + (wiggle % 2)), String(y), "sleep", "0.1");
    xdotool(...path, "mouseup", "1");
  } finally {
    await sleep(150);
    source.kill();
  }
}

// From the moment the drop reaches the page, watches for the images: when
// the first and all are inserted, when all are loaded, and when a frame has
// been drawn after that. The watching starts in the page, so the time the
// drag source takes to go away afterwards does not count.
const watchDrop = `
  const count = arguments[0];
  window.__benchTimes = null;
  document.addEventListener("drop", () => {
    const start = performance.now();
    let first = null;
    let stored = null;
    const poll = () => {
      const now = performance.now();
      const inserted = document.querySelectorAll(".note-image-wrap").length;
      if (first === null && inserted > 0) first = now - start;
      if (stored === null && inserted >= count) stored = now - start;
      const shown = [...document.querySelectorAll("img.note-image")].filter((image) => image.complete && image.naturalWidth > 0);
      if (stored !== null && shown.length >= count) {
        const loaded = now - start;
        requestAnimationFrame(() => requestAnimationFrame(() => { window.__benchTimes = { first, stored, loaded, shown: performance.now() - start }; }));
      } else if (now - start > 240000) window.__benchTimes = { first, stored, shown: null };
      else setTimeout(poll, 5);
    };
    poll();
  }, { capture: true, once: true });`;

function copyWithCp(files) {
  const target = mkdtempSync(join(tmpdir(), "papyra-bench-cp-"));
  const start = process.hrtime.bigint();
  const result = spawnSync("cp", [...files, target]);
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  rmSync(target, { recursive: true, force: true });
  if (result.status !== 0) throw new Error("cp failed");
  return ms;
}

/** PSS and private memory in MiB of the program's web process, after things settle. */
async function webMemory(app) {
  await sleep(3000);
  return { pss: app.pssMiBOf("WebKitWebProces"), own: app.privateMiBOf("WebKitWebProces") };
}

const openPage = (app, title) =>
  app
    .click(`//span[@class="page-tree-title" and text()="${title}"]`)
    .then(() => app.waitFor(`return document.querySelector(".page-title-input")?.value === ${JSON.stringify(title)} && document.querySelector(".note-editor .ProseMirror") !== null;`, 60_000));

async function newPage(app) {
  await app.click('//button[starts-with(normalize-space(.),"新建页面")]');
  await app.waitFor(`return document.querySelector(".page-title-input")?.value === "无标题" && document.querySelector(".note-editor .ProseMirror") !== null;`, 60_000);
}

const home = makeHome();
const fixtures = join(home, "fixtures");
mkdirSync(fixtures);
const images = Array.from({ length: imageCount }, (_, i) => {
  const path = join(fixtures, `noise-${i}.png`);
  writeFileSync(path, noisePng());
  return path;
});
const imageBytes = images.reduce((sum, path) => sum + spawnSync("stat", ["-c", "%s", path], { encoding: "utf8" }).stdout.trim() * 1, 0);
const app = await launch(binary, home);
try {
  await app.command("POST", "/timeouts", { script: 600_000, implicit: 20_000 });
  await createAccount(app);
  await app.waitFor(`return document.querySelector(".note-editor .ProseMirror") !== null;`, 60_000);

  // The attachment's page: made now, filled below.
  await newPage(app);
  const before = await webMemory(app);

  // Images: cp, the drop, cp again.
  const cps = [copyWithCp(images)];
  await openPage(app, "欢迎使用 Papyra");
  await app.execute(watchDrop, [imageCount]);
  await dragFromOutside(await dropPoint(app), images);
  const times = await app.waitFor(`return window.__benchTimes;`, 300_000);
  if (times.shown === null) throw new Error("the images were not all shown within four minutes");
  cps.push(copyWithCp(images), copyWithCp(images));
  const cp = median(cps);
  const withImages = await webMemory(app);
  await openPage(app, "无标题");
  const after = await webMemory(app);

  // The attachment, stored as a Markdown import leaves it: a path and no size.
  const wav = join(home, ".local/share/com.papyra.local/page-attachments/imported/long.wav");
  mkdirSync(dirname(wav), { recursive: true });
  silentWav(wav, attachmentBytes);
  const withoutAttachment = await webMemory(app);
  await app.execute(`
    const data = new DataTransfer();
    data.setData("text/html", '<div data-type="file-attachment" filePath="${wav}" fileName="long.wav" mimeType="audio/wav" fileSize="0"></div>');
    document.querySelector(".note-editor .ProseMirror").dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));`);
  await app.waitFor(`return Number.isFinite(document.querySelector(".note-attachment-player")?.duration);`, 60_000);
  const withAttachment = await webMemory(app);

  // Opening the page again: how soon its player knows the duration, unplayed.
  await openPage(app, "欢迎使用 Papyra");
  await app.execute(`window.__benchOpened = null;`);
  const duration = await app.executeAsync(`
    const done = arguments[0];
    const start = performance.now();
    const row = [...document.querySelectorAll(".page-tree-title")].find((title) => title.textContent === "无标题");
    row.click();
    const poll = () => {
      const player = document.querySelector(".note-attachment-player");
      if (player && Number.isFinite(player.duration) && player.duration > 0) done({ ms: performance.now() - start, seconds: player.duration, unplayed: player.paused && player.played.length === 0 });
      else if (performance.now() - start > 30000) done(null);
      else setTimeout(poll, 5);
    };
    poll();`);
  if (duration === null) throw new Error("the WAV attachment showed no duration within 30 s");

  const mib = (value) => `${value.toFixed(1).padStart(7)} MiB`;
  console.log(`${imageCount} images, ${(imageBytes / 1048576).toFixed(1)} MiB in all, dropped from a file manager`);
  console.log(`drop to all shown ${times.shown.toFixed(0).padStart(6)} ms   cp of the same files ${cp.toFixed(0)} ms (median of ${cps.map((ms) => ms.toFixed(0)).join(", ")})   ratio ${(times.shown / cp).toFixed(2)} (target <= 3.00)`);
  console.log(`drop to the first image inserted ${times.first.toFixed(0)} ms, to all stored and inserted ${times.stored.toFixed(0)} ms   ratio ${(times.stored / cp).toFixed(2)}`);
  console.log(`drop to all loaded by the web view ${times.loaded.toFixed(0)} ms, then the frame with them ${(times.shown - times.loaded).toFixed(0)} ms`);
  console.log(`web process PSS   before ${mib(before.pss)}   with the images ${mib(withImages.pss)}   after leaving ${mib(after.pss)}   after/before ${(after.pss / before.pss).toFixed(2)} (target <= 1.10)`);
  // PSS moves with other programs that map WebKit's libraries; the private
  // pages do not.
  console.log(`web process private   before ${mib(before.own)}   with the images ${mib(withImages.own)}   after leaving ${mib(after.own)}   after/before ${(after.own / before.own).toFixed(2)}`);
  console.log(`300 MiB WAV attachment open: web process ${mib(withoutAttachment.pss)} -> ${mib(withAttachment.pss)}   growth ${mib(withAttachment.pss - withoutAttachment.pss)} (target <= 64 MiB)`);
  console.log(`WAV duration ${duration.seconds.toFixed(0)} s shown ${duration.ms.toFixed(0)} ms after the page opened, ${duration.unplayed ? "without play" : "AFTER PLAY"} (target <= 2000 ms, without play)`);
} finally {
  await app.close();
  await removeHome(home);
}
