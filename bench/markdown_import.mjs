#!/usr/bin/env node
// Speed and memory of Markdown import. The same files go through two paths
// in one run:
//
// - the converter alone (Markdown text to page document JSON), in this Node
//   process through the interface's own module;
// - the whole import in the real program: the toolbar button, the open
//   dialog (answered by the test build), reading the file, converting it,
//   storing the page and showing it in the editor.
//
// Files: about 5 MB of mixed real-world Markdown, and 200 KB lines of "*[",
// "[", "*" and "> ". The linear-time figure is the converter's time on a
// line of each unit four times as long (4 MB against 1 MB; linear is 4,
// target ≤ 6: a quadratic spot makes it 16). Targets: the 5 MB import ≤ 1 s from the
// click to the stored page, each 200 KB line ≤ 1 s; the web process grows by
// less than 10 times the 5 MB file from the click until the body is stored
// (for a 200 KB line that would be 2 MiB, less than the web process's own
// swings between two samples, so its growth is printed without a target).
// The web process's PSS is sampled every 50 ms; how high it climbs depends
// much on when JavaScriptCore's collector runs, so take several runs. The
// time until the editor shows the page, and the growth until then, are
// printed without a target: they are the editor's, not the import's.
//
// Usage: xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- \
//          node bench/markdown_import.mjs build/papyra-automation
// (MB changes the size of the mixed file, LINES=0 leaves the lines out,
// SHOW_LIMIT the seconds waited for the editor to show the page.)
import { execFile } from "node:child_process";
import { existsSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { openInterfaceModules } from "./lib/interfaceModules.mjs";
import { mixedMarkdown, repeatedLine } from "./lib/markdownSample.mjs";
import { createAccount } from "./lib/papyra.mjs";
import { launch, makeHome, removeHome, sleep } from "./lib/webdriver.mjs";

const [binary] = process.argv.slice(2);
if (!binary) {
  console.error("usage: node bench/markdown_import.mjs PAPYRA_TEST_BUILD");
  process.exit(2);
}
const mixedBytes = Number(process.env.MB ?? 5) * 1024 * 1024;
const lineBytes = 200 * 1024;

const files = [
  { label: `${(mixedBytes / 1048576).toFixed(0)} MB of mixed Markdown`, title: "基准 混合", text: (t) => mixedMarkdown(mixedBytes, t) },
  ...(process.env.LINES === "0" ? [] : ["*[", "[", "*", "> "]).map((unit, index) => ({
    label: `200 KB line of "${unit}"`,
    unit,
    title: `基准 行 ${index}`,
    text: (t) => repeatedLine(unit, lineBytes, t),
  })),
];

const home = makeHome();
for (const file of files) {
  file.markdown = file.text(file.title);
  file.bytes = Buffer.byteLength(file.markdown);
  file.path = join(home, `${file.title}.md`);
  writeFileSync(file.path, file.markdown);
}

function seconds(action) {
  const started = performance.now();
  action();
  return (performance.now() - started) / 1000;
}

function row(label, value, unit, target) {
  console.log(`${label.padEnd(44)} ${value.toFixed(3).padStart(9)} ${unit.padEnd(4)} ${target}`);
}

const atMost = (value, limit) => `(target ≤ ${limit}: ${value <= limit ? "met" : "MISSED"})`;

// The converter alone, best of three.
const modules = await openInterfaceModules();
try {
  const blocks = await modules.load("/transfer/markdownBlocks.ts");
  const best = (markdown) => Math.min(...[0, 1, 2].map(() => seconds(() => blocks.markdownToDocJson(markdown))));
  for (const file of files) {
    file.convert = best(file.markdown);
    if (file.unit !== undefined) {
      const megabyte = 1024 * 1024;
      file.growthRatio = best(repeatedLine(file.unit, 4 * megabyte, "t")) / best(repeatedLine(file.unit, megabyte, "t"));
    }
  }
} finally {
  await modules.close();
}

// The whole import in the program, a fresh one per file: showing a page of
// many thousand blocks keeps the editor busy long after the import, and that
// must not count against the next file. The welcome page is open, so the
// import asks whether to overwrite it ("新建页面") and ends with its message.
//
// What the import has stored is read from the program's database file with
// the sqlite3 program, outside the web process: a check through the page
// could only run once the page's thread is free, which after the import is
// when the editor has built the page, so its peak would hold the editor's
// work too. The title is written before the conversion starts and the body
// after it, which splits the import into reading (click to title stored)
// and converting and storing (title to body stored).
const execFileAsync = promisify(execFile);
const sqlText = (text) => `'${text.replaceAll("'", "''")}'`;

/** The stored body's size in bytes, null while the page has not been given the title yet. */
async function storedBodyBytes(database, title) {
  if (!existsSync(database)) return null;
  const query = `SELECT length(CAST(content AS BLOB)) FROM pages WHERE title = ${sqlText(title)};`;
  try {
    const { stdout } = await execFileAsync("sqlite3", ["-readonly", "-cmd", ".timeout 2000", database, query]);
    const answer = stdout.trim();
    return answer === "" ? null : Number(answer);
  } catch {
    return null; // the program holds the file locked for a moment; the next poll will see
  }
}

/** Polls the database file, asking SQLite only when the file changed (or every 250 ms). */
async function waitForStoredBody(database, title, started, onTitled) {
  let seen = "";
  let askedAt = 0;
  for (let titled = false; ; ) {
    if (performance.now() - started > 300_000) {
      throw new Error(`${title}: ${titled ? "body" : "title"} not stored within five minutes`);
    }
    const files = [database, `${database}-journal`, `${database}-wal`].map((path) => {
      try {
        const { mtimeMs, size } = statSync(path);
        return `${mtimeMs}:${size}`;
      } catch {
        return "-";
      }
    });
    const state = files.join("|");
    if (state !== seen || performance.now() - askedAt > 250) {
      seen = state;
      askedAt = performance.now();
      const bytes = await storedBodyBytes(database, title);
      if (bytes !== null && !titled) {
        titled = true;
        onTitled();
      }
      if (bytes !== null && bytes > 100) return bytes;
    }
    await sleep(10);
  }
}

const shownScript = (title) =>
  `return document.querySelector(".page-title-input")?.value === ${JSON.stringify(title)} &&
     document.querySelector(".note-editor .ProseMirror")?.textContent.length > 1000;`;
const showLimitSeconds = Number(process.env.SHOW_LIMIT ?? 120);

async function importInProgram(file) {
  const programHome = makeHome();
  const database = join(programHome, ".config", "com.papyra.local", "papyra.db");
  const answers = join(programHome, "dialog-answers.json");
  writeFileSync(answers, JSON.stringify([{ open: file.path }, { message: "新建页面" }, { message: "确定" }]));
  process.env.PAPYRA_TEST_DIALOG_ANSWERS = answers;
  const app = await launch(binary, programHome);
  try {
    await app.command("POST", "/timeouts", { script: 600_000, implicit: 20_000 });
    await createAccount(app);
    await app.waitFor(`return document.querySelector(".note-editor .ProseMirror") !== null;`, 60_000);
    await sleep(2000);
    const before = app.pssMiBOf("WebKitWebProces");
    const started = performance.now();
    // The highest sample and when it was taken, per phase of the import.
    const phases = { reading: { peak: before, at: 0 }, storing: { peak: before, at: 0 }, showing: { peak: before, at: 0 } };
    let phase = phases.reading;
    const sampler = setInterval(() => {
      const pss = app.pssMiBOf("WebKitWebProces");
      if (pss > phase.peak) Object.assign(phase, { peak: pss, at: (performance.now() - started) / 1000 });
    }, 50);
    try {
      await app.click('//button[text()="导入 Markdown"]');
      file.storedBytes = await waitForStoredBody(database, file.title, started, () => {
        file.titled = (performance.now() - started) / 1000;
        phases.storing.peak = phases.reading.peak;
        phase = phases.storing;
      });
      file.stored = (performance.now() - started) / 1000;
      phases.showing.peak = Math.max(phases.reading.peak, phases.storing.peak);
      phase = phases.showing;
      try {
        await app.waitFor(shownScript(file.title), showLimitSeconds * 1000);
        file.shown = (performance.now() - started) / 1000;
      } catch {
        file.shown = null;
      }
    } finally {
      clearInterval(sampler);
    }
    file.readingGrowth = phases.reading.peak - before;
    file.growth = Math.max(phases.reading.peak, phases.storing.peak) - before;
    file.peakAt = phases.storing.peak > phases.reading.peak ? phases.storing.at : phases.reading.at;
    file.shownGrowth = phases.showing.peak - before;
  } finally {
    await app.close();
    await removeHome(programHome);
  }
}

try {
  for (const file of files) await importInProgram(file);
} finally {
  await removeHome(home);
}

console.log("Times are noisy on a busy machine: compare them with the ratios beside them.\n");
for (const file of files) {
  console.log(`${file.label} (${(file.bytes / 1048576).toFixed(2)} MiB)`);
  row("  converter alone", file.convert, "s", atMost(file.convert, 1));
  if (file.unit !== undefined) row("    a line four times as long (4 MB / 1 MB)", file.growthRatio, "×", atMost(file.growthRatio, 6));
  row("  program: click to stored page", file.stored, "s", atMost(file.stored, 1));
  row("    of which click to title stored (reading)", file.titled, "s", "");
  const mib = file.bytes / 1048576;
  const times = file.growth / mib;
  const target = file.unit === undefined ? ` ${atMost(times, 10)}` : "";
  row("  web process growth until stored (PSS)", file.growth, "MiB", `${times.toFixed(1)}× the file${target}`);
  row("    growth while reading (until title stored)", file.readingGrowth, "MiB", `${(file.readingGrowth / mib).toFixed(1)}× the file`);
  const where = file.peakAt <= file.titled ? "reading" : "converting and storing";
  row("    highest sample taken at", file.peakAt, "s", `(${where})`);
  row("  stored body (JSON)", file.storedBytes / 1048576, "MiB", `${(file.storedBytes / file.bytes).toFixed(1)}× the file`);
  if (file.shown === null) console.log(`  program: page not shown within ${showLimitSeconds} s (the editor, after the import)`);
  else row("  program: click to page shown (the editor)", file.shown, "s", "");
  row("  web process growth until shown (PSS)", file.shownGrowth, "MiB", `${(file.shownGrowth / mib).toFixed(1)}× the file`);
}
