#!/usr/bin/env node
// Speed of backup, restore and Markdown conversion, through the real host
// services: the headless host (router, permission check, file-system, path,
// dialog and SQL services) on a temporary HOME, driven by the interface's own
// transfer code loaded through Vite.
//
// Backup and restore: 500 pages, each with one attachment of 400 KB of random
// bytes (200 MB of files that do not compress, like photos and media). The
// baselines run in the same run on the same files: `zip -r -6` of the
// attachment folder for the backup, `unzip` of the backup archive for the
// restore. Targets: at most 3 times the baseline each.
//
// Markdown: a 5 MB Markdown file of mixed blocks and inline forms converted
// to a page document, and that document written back as Markdown; target
// 1 s each. Lines of 200 KB of "[" and of "*" are timed beside them.
//
// Memory: the target is on the web process of the real program (peak at most
// 3 times the archive's size). Here the flows run in this Node process, whose
// peak resident size and its growth over the backup and restore are printed
// instead, as an upper bound of what the interface's own code holds. The byte
// transfers go over the headless host's pipe as base64 in JSON lines, which
// the real program's byte channel does not need, so both the times and the
// memory come out higher here than in the program.
//
// Usage, from the repository folder, after scripts/build.sh:
//   PAPYRA_HEADLESS_HOST=build/tests/headless_host/papyra-headless-host node bench/transfer.mjs
// (PAGES and FILE_KB change the archive's size.)
import { execFileSync } from "node:child_process";
import { randomBytes } from "node:crypto";
import { mkdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { openInterfaceModules } from "./lib/interfaceModules.mjs";

const pageCount = Number(process.env.PAGES ?? 500);
const fileBytes = Number(process.env.FILE_KB ?? 400) * 1024;

const modules = await openInterfaceModules();
const store = await modules.load("/store/index.ts");
const backup = await modules.load("/transfer/backupFlows.ts");
const blocks = await modules.load("/transfer/markdownBlocks.ts");
const exporter = await modules.load("/transfer/markdownExport.ts");
const { makeHostHome, removeHostHome, startHeadlessHost } = await modules.load("/test/headlessHost.ts");
const hostFiles = await modules.load("/media/hostFiles.ts");

function verdict(value, limit, unit) {
  return value <= limit ? `(target ≤ ${limit.toFixed(2)} ${unit}: met)` : `(target ≤ ${limit.toFixed(2)} ${unit}: MISSED)`;
}

async function seconds(action) {
  const started = performance.now();
  await action();
  return (performance.now() - started) / 1000;
}

function line(label, value, unit, target) {
  console.log(`${label.padEnd(34)} ${value.toFixed(2).padStart(8)} ${unit.padEnd(3)} ${target}`);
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

const home = makeHostHome();
const zipPath = join(home, "backup.zip");
const host = await startHeadlessHost({
  home,
  dialogAnswers: [{ save: zipPath }, { message: "确定" }, { open: zipPath }],
});
const scratch = join(home, "baseline");
try {
  const data = join(home, ".local/share/com.papyra.local");
  const pages = [];
  const now = Date.now();
  for (let index = 0; index < pageCount; index += 1) {
    const id = crypto.randomUUID();
    const folder = join(data, "page-attachments", id);
    mkdirSync(folder, { recursive: true });
    const path = join(folder, `${crypto.randomUUID()}.bin`);
    writeFileSync(path, randomBytes(fileBytes));
    pages.push({
      id,
      title: `页面 ${index}`,
      content: JSON.stringify({
        type: "doc",
        content: [
          { type: "paragraph", content: [{ type: "text", text: `第 ${index} 页` }] },
          { type: "fileAttachment", attrs: { filePath: path, fileName: "媒体.bin", mimeType: "", fileSize: fileBytes } },
        ],
      }),
      parent_id: null,
      sort_order: index,
      is_pinned: false,
      icon: null,
      cover: null,
      created_at: now,
      updated_at: now,
    });
  }
  await store.replaceAllPages(pages);
  console.log(`${pageCount} pages with ${((pageCount * fileBytes) / 1048576).toFixed(0)} MB of attachments\n`);

  mkdirSync(scratch, { recursive: true });
  const residentBefore = process.memoryUsage().rss;
  const zipBaseline = await seconds(() =>
    execFileSync("zip", ["-r", "-6", "-q", join(scratch, "baseline.zip"), "page-attachments"], { cwd: data }),
  );
  const backupTime = await seconds(async () => {
    if (!(await backup.exportBackup())) throw new Error("the backup wrote nothing");
  });
  const archiveSize = statSync(zipPath).size;
  // How much of the backup is the byte transfer of this test host rather than the archive itself.
  const paths = pages.map((page) => JSON.parse(page.content).content[1].attrs.filePath);
  const readTime = await seconds(async () => {
    for (const path of paths) await hostFiles.readWholeFile(path);
  });
  const unzipBaseline = await seconds(() => execFileSync("unzip", ["-q", "-o", zipPath, "-d", join(scratch, "unzipped")]));
  const restoreTime = await seconds(async () => {
    const restored = await backup.restoreBackup();
    if (restored?.length !== pageCount) throw new Error("the restore brought back the wrong pages");
  });
  line("zip -r -6 (baseline)", zipBaseline, "s", "");
  line("backup", backupTime, "s", verdict(backupTime, 3 * zipBaseline, "s"));
  line("  of which reading the files", readTime, "s", "(over the test host's pipe)");
  line("unzip (baseline)", unzipBaseline, "s", "");
  line("restore", restoreTime, "s", verdict(restoreTime, 3 * unzipBaseline, "s"));
  const peak = process.resourceUsage().maxRSS * 1024;
  line("archive size", archiveSize / 1048576, "MB", "");
  line("resident size before the backup", residentBefore / 1048576, "MB", "");
  line("peak resident size of this process", peak / 1048576, "MB", "");
  const growth = (peak - residentBefore) / 1048576;
  line("  growth over the backup and restore", growth, "MB", `${verdict(growth, (3 * archiveSize) / 1048576, "MB")} (this process, not the web process)`);

  console.log("");
  const markdown = sampleMarkdown(5 * 1024 * 1024);
  let docJson = "";
  const importTime = await seconds(() => {
    docJson = blocks.markdownToDocJson(markdown);
  });
  const exportTime = await seconds(() => exporter.pageToMarkdown("基准", docJson));
  line(`import of ${(Buffer.byteLength(markdown) / 1048576).toFixed(1)} MB of Markdown`, importTime, "s", verdict(importTime, 1, "s"));
  line("export of the resulting page", exportTime, "s", verdict(exportTime, 1, "s"));
  for (const unit of ["[", "*"]) {
    const time = await seconds(() => blocks.markdownToDocJson(unit.repeat(200_000)));
    line(`a 200 KB line of "${unit}"`, time, "s", verdict(time, 1, "s"));
  }
} finally {
  await host.stop();
  removeHostHome(home);
  await modules.close();
  rmSync(scratch, { recursive: true, force: true });
}
