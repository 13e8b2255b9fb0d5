#!/usr/bin/env node
// Time to recompute the open page's outline and backlinks after one of its
// saves, with 10,000 pages in the database: what the interface redoes each
// time a save patches its page list.
//
// The pages are stored through the real host services (the headless host on
// a temporary HOME) and read back with the store's own listPages, so the
// page list is the one the interface holds. Every tenth page links to two
// others, among them the open page; the open page has 300 blocks with 60
// headings at several depths. Each run saves the open page with one more
// paragraph (setPageContent), patches the list as the interface does after a
// save, and then times extractOutline of the saved body plus findBacklinks
// over the whole list. The first computation over a fresh list (every body
// read once, as when the page list has just been loaded) has the same
// target; one after the list is read again from the database is printed
// too, for comparison.
//
// Usage, from the repository folder, after scripts/build.sh:
//   PAPYRA_HEADLESS_HOST=build/tests/headless_host/papyra-headless-host node bench/outline_backlinks.mjs
// (RUNS=50 for more samples; the default is 25.)
import { openInterfaceModules } from "./lib/interfaceModules.mjs";

const runs = Number(process.env.RUNS ?? 25);
const pageCount = 10_000;
const openId = "page-17";
const targetMs = 30;

const modules = await openInterfaceModules();
const store = await modules.load("/store/index.ts");
const { extractOutline } = await modules.load("/editor/outline/extractOutline.ts");
const { findBacklinks } = await modules.load("/editor/outline/backlinks.ts");
const { startHeadlessHost } = await modules.load("/test/headlessHost.ts");

const text = (value) => ({ type: "text", text: value });
const linkTo = (pageId) => ({
  type: "text",
  marks: [{ type: "pageLink", attrs: { pageId, label: `页面 ${pageId}` } }],
  text: `页面 ${pageId}`,
});

// About 2 KB: a heading and paragraphs; every tenth page also links to the open page and one other.
function body(index) {
  const sentence = `第 ${index} 页的笔记内容，记录想法与计划。Notes about item ${index}. `;
  const paragraphs = Array.from({ length: 10 }, () => ({ type: "paragraph", content: [text(sentence)] }));
  if (index % 10 === 3) {
    paragraphs[4] = { type: "paragraph", content: [text("参见 "), linkTo(openId), text(" 和 "), linkTo(`page-${(index * 7) % pageCount}`)] };
  }
  return JSON.stringify({ type: "doc", content: [{ type: "heading", attrs: { level: 1 }, content: [text(`页面 ${index}`)] }, ...paragraphs] });
}

// The open page: 300 blocks, every fifth a heading (levels 1 to 4, some inside quotes and lists).
function openBody(extraParagraphs) {
  const blocks = [];
  for (let n = 0; n < 300; n += 1) {
    if (n % 5 !== 0) {
      blocks.push({ type: "paragraph", content: [text(`第 ${n} 段：正文内容，写下要点与细节。`)] });
      continue;
    }
    const heading = { type: "heading", attrs: { level: 1 + (n / 5) % 4 }, content: [text(`标题 ${n / 5}`)] };
    if (n % 15 === 0) blocks.push({ type: "blockquote", content: [heading] });
    else if (n % 25 === 0) blocks.push({ type: "bulletList", content: [{ type: "listItem", content: [{ type: "paragraph" }, heading] }] });
    else blocks.push(heading);
  }
  for (let n = 0; n < extraParagraphs; n += 1) blocks.push({ type: "paragraph", content: [text(`新写的一段 ${n}`)] });
  return JSON.stringify({ type: "doc", content: blocks });
}

function summary(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], slowest: sorted.at(-1) };
}

const host = await startHeadlessHost();
try {
  const now = Date.now();
  await store.replaceAllPages(
    Array.from({ length: pageCount }, (_, index) => ({
      id: `page-${index}`,
      title: `页面 ${index}`,
      content: `page-${index}` === openId ? openBody(0) : body(index),
      parent_id: null,
      sort_order: index,
      is_pinned: false,
      icon: null,
      cover: null,
      created_at: now,
      updated_at: now,
    })),
  );
  let pages = await store.listPages();
  console.log(`seeded and listed ${pages.length} pages\n`);

  const coldStarted = performance.now();
  const coldLinks = findBacklinks(openId, pages);
  const coldOutline = extractOutline(pages.find((page) => page.id === openId).content);
  const cold = performance.now() - coldStarted;
  console.log(
    `first computation (every body read)     ${cold.toFixed(2).padStart(8)} ms   (${coldOutline.length} headings, ${coldLinks.length} backlinks)   (target <= ${targetMs} ms: ${cold <= targetMs ? "met" : "MISSED"})`,
  );

  const samples = [];
  for (let run = 1; run <= runs; run += 1) {
    const content = openBody(run);
    await store.setPageContent(openId, content);
    // What the interface does once the save is written: one page gets its new body.
    pages = pages.map((page) => (page.id === openId ? { ...page, content, updated_at: Date.now() } : page));
    const started = performance.now();
    const outline = extractOutline(content);
    const links = findBacklinks(openId, pages);
    samples.push(performance.now() - started);
    if (outline.length !== coldOutline.length || links.length !== coldLinks.length) throw new Error("unexpected result");
  }
  const { median, slowest } = summary(samples);
  const verdict = median <= targetMs ? "met" : "MISSED";
  console.log(
    `recompute after a save (${runs} saves)       median ${median.toFixed(2).padStart(8)} ms   slowest ${slowest.toFixed(2).padStart(8)} ms   (target <= ${targetMs} ms: ${verdict})`,
  );

  // A reload of the page list (after a new icon, a duplicate) brings new texts of the same bodies.
  const reloaded = await store.listPages();
  const reloadStarted = performance.now();
  findBacklinks(openId, reloaded);
  console.log(`backlinks after the list is reloaded       ${(performance.now() - reloadStarted).toFixed(2).padStart(8)} ms`);
} finally {
  await host.stop();
  await modules.close();
}
