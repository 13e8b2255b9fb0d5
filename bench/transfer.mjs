#!/usr/bin/env node
// Speed and memory of backup and restore in the real program, and of the
// Markdown conversion.
//
// Backup and restore: 400 pages in the program's database, each with one
// attachment of 750 KB of random bytes (about 300 MB of files that do not
// compress, like photos and media), backed up and restored through the
// interface's own flows loaded into the page, with the program's native
// dialogs answered from a list. The baselines run in the same run on the same
// files: `zip -r -6` of the attachment folder for the backup, `unzip` of the
// backup archive for the restore; targets at most 2.5 times each. Memory: the
// PSS of the web process and of the host, sampled every 50 ms during each
// flow; target a growth of at most 256 MiB each over its level before.
//
// Markdown: a 5 MB Markdown file of mixed blocks and inline forms converted
// to a page document, and that document written back as Markdown, in this
// Node process; target 1 s each. Lines of 200 KB of "[" and of "*" are timed
// beside them. The import through the program itself is bench/markdown_import.mjs.
//
// Usage, from the repository folder, after scripts/build.sh:
//   xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- node bench/transfer.mjs build/papyra-automation
// (PAGES and FILE_KB change the archive's size.)
import { execFileSync } from "node:child_process";
import { randomBytes } from "node:crypto";
import { mkdirSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { openInterfaceModules } from "./lib/interfaceModules.mjs";
import { createAccount, interfaceBundle } from "./lib/papyra.mjs";
import { launch, makeHome, removeHome, sleep } from "./lib/webdriver.mjs";

const [binary] = process.argv.slice(2);
if (!binary) {
  console.error("usage: node bench/transfer.mjs PAPYRA_TEST_BUILD");
  process.exit(2);
}
const pageCount = Number(process.env.PAGES ?? 400);
const fileBytes = Number(process.env.FILE_KB ?? 750) * 1024;

function verdict(value, limit, unit) {
  return value <= limit ? `(target ≤ ${limit.toFixed(2)} ${unit}: met)` : `(target ≤ ${limit.toFixed(2)} ${unit}: MISSED)`;
}

async function seconds(action) {
  const started = performance.now();
  await action();
  return (performance.now() - started) / 1000;
}

function line(label, value, unit, target) {
  console.log(`${label.padEnd(38)} ${value.toFixed(2).padStart(8)} ${unit.padEnd(3)} ${target}`);
}

function sampleMarkdown(targetBytes) {
  const parts = ["# 基准\n"];
  let size = 0;
  for (let index = 0; size < targetBytes; index += 1) {
    const section = [
      `## 第 ${index} 节`,
      `这是一段 **加粗** 与 *斜体* 的文字，带有 \`code\`、[链接](https://example.org/${index}) 和 [[页面|id-${index}]]。`,
      "- 列表一\n- 列表二\n- [x] 完成的任务\n1. 第一\n2. 第二",
      "> 引用的一行\n> 第二行",
      "```js\nconst value = " + index + ";\n```",
      `![图](./images/${index}.png)`,
      "---",
    ].join("\n\n");
    parts.push(section);
    size += Buffer.byteLength(section) + 2;
  }
  return parts.join("\n\n");
}

// Runs in the page: one flow of the bundle; answers what it returned.
const runFlow = `
  const [name, done] = arguments;
  window.__benchBackup[name]().then((value) => done({ value }), (failure) => done({ failure: String(failure) }));
`;

const seedScript = `
  const [pages, done] = arguments;
  window.__PAPYRA__.invoke("plugin:sql|execute", {
    db: "sqlite:papyra.db",
    query: "INSERT INTO pages (id, title, content, parent_id, sort_order, is_pinned, icon, cover, created_at, updated_at) " +
      "SELECT json_extract(value, '$.id'), json_extract(value, '$.title'), json_extract(value, '$.content'), NULL, " +
      "json_extract(value, '$.order'), 0, NULL, NULL, 1, 1 FROM json_each($1)",
    values: [JSON.stringify(pages)],
  }).then(() => done({}), (failure) => done({ failure: String(failure) }));
`;

/** Runs `action` while sampling the PSS of the web process and the host; answers the time and the growth of each. */
async function measured(app, action) {
  const web = () => app.pssMiBOf("WebKitWebProces");
  const host = () => app.pssMiBOf("papyra-automati");
  const before = { web: web(), host: host() };
  const peak = { ...before };
  let running = true;
  const sampling = (async () => {
    while (running) {
      peak.web = Math.max(peak.web, web());
      peak.host = Math.max(peak.host, host());
      await sleep(50);
    }
  })();
  const time = await seconds(action);
  running = false;
  await sampling;
  return { time, before, web: peak.web - before.web, host: peak.host - before.host };
}

async function flow(app, name) {
  const answer = await app.executeAsync(runFlow, [name]);
  if (answer.failure) throw new Error(`${name}: ${answer.failure}`);
  return answer.value;
}

const home = makeHome();
const zipPath = join(home, "backup.zip");
const answers = join(home, "dialog-answers.json");
writeFileSync(answers, JSON.stringify([{ save: zipPath }, { message: "确定" }, { open: zipPath }]));
process.env.PAPYRA_TEST_DIALOG_ANSWERS = answers;
const scratch = join(home, "baseline");
const app = await launch(binary, home);
try {
  await app.command("POST", "/timeouts", { script: 600_000 });
  await createAccount(app);
  const data = join(home, ".local/share/com.papyra.local");
  const pages = [];
  for (let index = 0; index < pageCount; index += 1) {
    const id = crypto.randomUUID();
    const folder = join(data, "page-attachments", id);
    mkdirSync(folder, { recursive: true });
    const path = join(folder, `${crypto.randomUUID()}.bin`);
    writeFileSync(path, randomBytes(fileBytes));
    const content = JSON.stringify({
      type: "doc",
      content: [
        { type: "paragraph", content: [{ type: "text", text: `第 ${index} 页` }] },
        { type: "fileAttachment", attrs: { filePath: path, fileName: "媒体.bin", mimeType: "", fileSize: fileBytes } },
      ],
    });
    pages.push({ id, title: `页面 ${index}`, content, order: index });
  }
  const seeded = await app.executeAsync(seedScript, [pages]);
  if (seeded.failure) throw new Error(seeded.failure);
  await app.execute(await interfaceBundle("transfer/backupFlows.ts", "__benchBackup"));
  console.log(`${pageCount} pages with ${((pageCount * fileBytes) / 1048576).toFixed(0)} MB of attachments, in the real program\n`);
  // Both sides start from files in the page cache.
  execFileSync("sh", ["-c", "cat page-attachments/*/* > /dev/null"], { cwd: data });

  mkdirSync(scratch, { recursive: true });
  const zipBaseline = await seconds(() =>
    execFileSync("zip", ["-r", "-6", "-q", join(scratch, "baseline.zip"), "page-attachments"], { cwd: data }),
  );
  const backup = await measured(app, async () => {
    if ((await flow(app, "exportBackup")) !== true) throw new Error("the backup wrote nothing");
  });
  const archiveSize = statSync(zipPath).size;
  const unzipBaseline = await seconds(() => execFileSync("unzip", ["-q", "-o", zipPath, "-d", join(scratch, "unzipped")]));
  const restore = await measured(app, async () => {
    const restored = await flow(app, "restoreBackup");
    // The welcome page of the new account comes back beside the seeded ones.
    if (!(restored?.pages?.length > pageCount) || restored.missingFiles !== 0) {
      throw new Error(`the restore brought back the wrong pages: ${JSON.stringify(restored)?.slice(0, 300)}`);
    }
  });
  line("archive size", archiveSize / 1048576, "MB", "");
  line("PSS before the backup: web process", backup.before.web, "MiB", "");
  line("PSS before the backup: host", backup.before.host, "MiB", "");
  line("zip -r -6 (baseline)", zipBaseline, "s", "");
  line("backup", backup.time, "s", `${(backup.time / zipBaseline).toFixed(2)}× ${verdict(backup.time, 2.5 * zipBaseline, "s")}`);
  line("  web process growth", backup.web, "MiB", verdict(backup.web, 256, "MiB"));
  line("  host growth", backup.host, "MiB", verdict(backup.host, 256, "MiB"));
  line("unzip (baseline)", unzipBaseline, "s", "");
  line("restore", restore.time, "s", `${(restore.time / unzipBaseline).toFixed(2)}× ${verdict(restore.time, 2.5 * unzipBaseline, "s")}`);
  line("  web process growth", restore.web, "MiB", verdict(restore.web, 256, "MiB"));
  line("  host growth", restore.host, "MiB", verdict(restore.host, 256, "MiB"));
} finally {
  await app.close();
  await removeHome(home);
}

const modules = await openInterfaceModules();
try {
  const blocks = await modules.load("/transfer/markdownBlocks.ts");
  const exporter = await modules.load("/transfer/markdownExport.ts");
  console.log("");
  const markdown = sampleMarkdown(5 * 1024 * 1024);
  let docJson = "";
  const importTime = await seconds(() => {
    docJson = blocks.markdownToDocJson(markdown);
  });
  const exportTime = await seconds(() => exporter.pageToMarkdown("基准", docJson));
  line(`converting ${(Buffer.byteLength(markdown) / 1048576).toFixed(1)} MB of Markdown`, importTime, "s", verdict(importTime, 1, "s"));
  line("converting the page back", exportTime, "s", verdict(exportTime, 1, "s"));
  for (const unit of ["[", "*"]) {
    const time = await seconds(() => blocks.markdownToDocJson(unit.repeat(200_000)));
    line(`a 200 KB line of "${unit}"`, time, "s", verdict(time, 1, "s"));
  }
} finally {
  await modules.close();
}
