#!/usr/bin/env node
// Speed of the page store on a large table, through the real host services:
// the headless host (router, permission check, SQL service) on a temporary
// HOME, driven by the interface's own store code loaded through Vite.
//
// 10,000 pages of about 2 KB of body each, in a tree of 200 top-level pages,
// 1,800 children and 8,000 grandchildren. Timed end to end, RUNS times each
// (median and slowest printed): listPages + buildPageTree, searchPages for a
// word that 5 pages hold, createPage, and a content save. A bare round trip
// ("SELECT 1") is measured in the same run as the baseline, since the
// machines are shared and noisy.
//
// The listing is split further into the host's reply to the bare statement
// and the store's own work on it (normalising rows, building the tree), so
// that a missed target shows where the time goes.
//
// Usage, from the repository folder, after scripts/build.sh (an optimised
// build; an unoptimised host is several times slower):
//   PAPYRA_HEADLESS_HOST=build/tests/headless_host/papyra-headless-host node bench/page_store.mjs
// (RUNS=30 for more samples; the default is 15.)
import { loadInterfaceModules } from "./interfaceModules.mjs";

const runs = Number(process.env.RUNS ?? 15);
const pageCount = 10_000;
const rareWord = "papyrusbench";

const modules = await loadInterfaceModules();
const store = await modules.import("/store/index.ts");
const { startHeadlessHost } = await modules.import("/test/headlessHost.ts");
const { invoke } = await modules.import("/host/index.ts");

// About 2 KB of JSON (UTF-8): a heading and paragraphs of mixed text.
function body(index) {
  const sentence = `第 ${index} 页的笔记内容，记录想法与计划。Notes about item ${index}, with some English text. `;
  const paragraphs = Array.from({ length: 12 }, (_, n) => ({
    type: "paragraph",
    content: [{ type: "text", text: sentence + (index % 2000 === 7 && n === 4 ? rareWord : "") }],
  }));
  return JSON.stringify({
    type: "doc",
    content: [
      { type: "heading", attrs: { level: 1 }, content: [{ type: "text", text: `页面 ${index}` }] },
      ...paragraphs,
    ],
  });
}

function parentOf(index) {
  if (index < 200) return null;
  if (index < 2000) return `page-${(index - 200) % 200}`;
  return `page-${200 + ((index - 2000) % 1800)}`;
}

async function timed(label, target, action) {
  const samples = [];
  for (let run = 0; run < runs; run += 1) {
    const started = performance.now();
    await action(run);
    samples.push(performance.now() - started);
  }
  samples.sort((a, b) => a - b);
  const median = samples[Math.floor(samples.length / 2)];
  const slowest = samples.at(-1);
  const verdict =
    target === undefined
      ? ""
      : median < target
        ? `  (target < ${target} ms: met)`
        : `  (target < ${target} ms: MISSED)`;
  console.log(
    `${label.padEnd(28)} median ${median.toFixed(2).padStart(8)} ms   slowest ${slowest.toFixed(2).padStart(8)} ms${verdict}`,
  );
  return median;
}

const host = await startHeadlessHost();
try {
  const now = Date.now();
  const pages = Array.from({ length: pageCount }, (_, index) => ({
    id: `page-${index}`,
    title: `页面 ${index}`,
    content: body(index),
    parent_id: parentOf(index),
    sort_order: index % 50,
    is_pinned: false,
    icon: index % 3 === 0 ? "📚" : null,
    cover: null,
    created_at: now - index * 1000,
    updated_at: now - index * 1000,
  }));
  const seeded = performance.now();
  await store.replaceAllPages(pages);
  const bytes = pages.reduce((sum, page) => sum + Buffer.byteLength(page.content), 0) / pageCount;
  console.log(
    `seeded ${pageCount} pages (${Math.round(bytes)} bytes of body each) in ${(performance.now() - seeded).toFixed(0)} ms\n`,
  );

  const roundTrip = await timed("bare round trip (baseline)", undefined, () =>
    invoke("plugin:sql|select", { db: store.databaseUrl, query: "SELECT 1", values: [] }),
  );
  const list = await timed("listPages + buildPageTree", 150, async () => {
    const tree = store.buildPageTree(await store.listPages());
    if (tree.length !== 200) throw new Error(`unexpected tree of ${tree.length} roots`);
  });
  const listQuery = "SELECT * FROM pages ORDER BY sort_order ASC, updated_at DESC";
  await timed("  of which the host's reply", undefined, () =>
    invoke("plugin:sql|select", { db: store.databaseUrl, query: listQuery, values: [] }),
  );
  const rows = await invoke("plugin:sql|select", { db: store.databaseUrl, query: listQuery, values: [] });
  await timed("  of which the store's work", undefined, () => {
    store.buildPageTree(rows.map(store.normalizePage));
  });
  const search = await timed("searchPages (5 hits)", 100, async () => {
    const hits = await store.searchPages(rareWord);
    if (hits.length !== 5) throw new Error(`unexpected ${hits.length} hits`);
  });
  const create = await timed("createPage", 20, () => store.createPage("page-3"));
  const save = await timed("setPageContent (~2 KB)", 20, (run) => store.setPageContent("page-42", body(42 + run)));

  console.log("\nmedians as multiples of the bare round trip:");
  for (const [label, median] of [
    ["list + tree", list],
    ["search", search],
    ["create", create],
    ["save", save],
  ]) {
    console.log(`  ${label.padEnd(12)} ${(median / roundTrip).toFixed(1)}×`);
  }
} finally {
  await host.stop();
  await modules.close();
}
