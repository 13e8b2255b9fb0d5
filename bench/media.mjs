#!/usr/bin/env node
// Storing and showing images, and giving their memory back. Drops 20 PNG
// images of about 5 MB each onto one page of the real program (as a drop from
// the file manager arrives: one DataTransfer holding the files), waits until
// all are stored and shown, scrolls through the page, then opens another
// page. Printed: the time to store and to show them beside a `cp` of the
// same stored files in the same run, and the PSS of the web and network
// processes before the images, with them, and after leaving the page.
//
// Usage: xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- \
//          node bench/media.mjs build/papyra-automation
import { spawnSync } from "node:child_process";
import { mkdtempSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createAccount } from "./lib/papyra.mjs";
import { launch, makeHome, removeHome, sleep } from "./lib/webdriver.mjs";

const [binary] = process.argv.slice(2);
if (!binary) {
  console.error("usage: node bench/media.mjs PAPYRA_TEST_BUILD");
  process.exit(2);
}
const imageCount = 20;
// Noise does not compress: 1440 x 1160 pixels make a PNG of about 5 MB.
const [width, height] = [1440, 1160];

/** PSS in MiB of the program's web and network processes, after things settle. */
async function memory(app) {
  await sleep(3000);
  return { web: app.pssMiBOf("WebKitWebProces"), network: app.pssMiBOf("WebKitNetworkPr") };
}

const makeImages = `
  const [count, width, height, done] = arguments;
  (async () => {
    const files = [];
    for (let i = 0; i < count; i++) {
      const canvas = document.createElement("canvas");
      canvas.width = width;
      canvas.height = height;
      const context = canvas.getContext("2d");
      const pixels = context.createImageData(width, height);
      const data = pixels.data;
      for (let at = 0; at < data.length; at += 65536) crypto.getRandomValues(data.subarray(at, Math.min(at + 65536, data.length)));
      for (let at = 3; at < data.length; at += 4) data[at] = 255;
      context.putImageData(pixels, 0, 0);
      const blob = await new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
      files.push(new File([blob], "noise-" + i + ".png", { type: "image/png" }));
    }
    window.__benchImages = files;
    done(files.reduce((sum, file) => sum + file.size, 0));
  })();`;

const dropAndWait = `
  const [count, done] = arguments;
  const editor = document.querySelector(".note-editor .ProseMirror");
  const target = editor.lastElementChild;
  const data = new DataTransfer();
  for (const file of window.__benchImages) data.items.add(file);
  const box = target.getBoundingClientRect();
  const at = { clientX: box.left + 4, clientY: box.top + box.height / 2, bubbles: true, cancelable: true, dataTransfer: data };
  const start = performance.now();
  let stored = null;
  target.dispatchEvent(new DragEvent("drop", at));
  const poll = () => {
    const now = performance.now();
    if (stored === null && document.querySelectorAll(".note-image-wrap").length >= count) stored = now - start;
    const shown = [...document.querySelectorAll("img.note-image")].filter((image) => image.complete && image.naturalWidth > 0);
    if (stored !== null && shown.length >= count) done({ stored, shown: now - start });
    else if (now - start > 240000) done({ stored, shown: null });
    else setTimeout(poll, 5);
  };
  poll();`;

const scrollThrough = `
  const done = arguments[0];
  const container = document.querySelector(".note-editor");
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  (async () => {
    const start = performance.now();
    for (let top = 0; top < container.scrollHeight; top += container.clientHeight) {
      container.scrollTop = top;
      await frame();
    }
    done(performance.now() - start);
  })();`;

function copyWithCp(files) {
  const times = [];
  for (let run = 0; run < 3; run++) {
    const target = mkdtempSync(join(tmpdir(), "papyra-bench-cp-"));
    const start = process.hrtime.bigint();
    const result = spawnSync("cp", [...files, target]);
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
    rmSync(target, { recursive: true, force: true });
    if (result.status !== 0) throw new Error("cp failed");
  }
  return times.sort((a, b) => a - b)[1];
}

const home = makeHome();
const app = await launch(binary, home);
try {
  // Making the images and storing them take their time; the default is 30 s.
  // Rows and buttons that appear a moment after a click are waited for.
  await app.command("POST", "/timeouts", { script: 600_000, implicit: 20_000 });
  await createAccount(app);
  await app.waitFor(`return document.querySelector(".note-editor .ProseMirror") !== null;`, 60_000);

  const bytes = await app.executeAsync(makeImages, [imageCount, width, height]);
  await app.click('//button[starts-with(normalize-space(.),"新建页面")]');
  await app.waitFor(`return document.querySelector(".page-title-input")?.value === "无标题";`, 60_000);
  const before = await memory(app);

  await app.click('//span[@class="page-tree-title" and text()="欢迎使用 Papyra"]');
  await app.waitFor(`return document.querySelector(".page-title-input")?.value === "欢迎使用 Papyra" && document.querySelector(".note-editor .ProseMirror") !== null;`, 60_000);
  const times = await app.executeAsync(dropAndWait, [imageCount]);
  if (times.shown === null) throw new Error("the images were not all shown within four minutes");
  const scroll = await app.executeAsync(scrollThrough, []);
  const withImages = await memory(app);

  await app.click('//span[@class="page-tree-title" and text()="无标题"]');
  await app.waitFor(`return document.querySelectorAll(".note-image-wrap").length === 0;`, 60_000);
  const after = await memory(app);

  const folder = join(home, ".local/share/com.papyra.local/page-assets");
  const stored = readdirSync(folder, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => join(entry.parentPath, entry.name));
  const cp = copyWithCp(stored);

  const mib = (value) => `${value.toFixed(1).padStart(7)} MiB`;
  console.log(`${stored.length} images, ${(bytes / 1048576).toFixed(1)} MiB in all`);
  console.log(`store   ${times.stored.toFixed(0).padStart(6)} ms   cp of the same files ${cp.toFixed(0)} ms   ratio ${(times.stored / cp).toFixed(2)} (target <= 3.00)`);
  console.log(`shown   ${times.shown.toFixed(0).padStart(6)} ms after the drop; one scroll through the page ${scroll.toFixed(0)} ms`);
  console.log(`web process PSS      before ${mib(before.web)}   with the images ${mib(withImages.web)}   after leaving ${mib(after.web)}   after/before ${(after.web / before.web).toFixed(2)} (target <= 1.10)`);
  console.log(`network process PSS  before ${mib(before.network)}   with the images ${mib(withImages.network)}   after leaving ${mib(after.network)}   after/before ${(after.network / before.network).toFixed(2)}`);
} finally {
  await app.close();
  await removeHome(home);
}
