#!/usr/bin/env node
// Speed of the page store as users meet it: the real program (its test
// build, under WebKitWebDriver on the current display) with 1,000, 10,000
// and 50,000 pages of about 2 KB of body each. The interface's own page
// store is built for the page and run inside it, so every call crosses the
// real channel: the page's bridge, the window's script messages and the
// byte channel, the router, the SQL service and SQLite on the real file.
//
// Per size, RUNS times each (median and slowest printed): listPages +
// buildPageTree, searchPages for a word that one page in 2,000 holds,
// createPage and a content save of about 2 KB; at 10,000 pages also the
// click on "进入" to the frame that shows the start page and its tree, on a
// fresh start of the program each time. A bare round trip ("SELECT 1") is
// the baseline, since the machines are shared and noisy: one takes less than
// the page's clock resolution, so each sample times BARE_CALLS of them one
// after another and divides. Beside the listing, the same statement sent raw
// through the bridge (no page store, no tree) shows what carrying the rows
// costs on its own.
//
// Usage, after scripts/build.sh (an optimised build):
//   xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- node bench/page_store.mjs build/papyra-automation
// (RUNS=15 for more samples; the default is 7. SIZES=1000,10000 to choose sizes.)
import { createAccount, logIn, rareWord, seedPages, storeBundle } from "./lib/papyra.mjs";
import { launch, makeHome, median, removeHome } from "./lib/webdriver.mjs";

const [program] = process.argv.slice(2);
if (!program) {
  console.error("usage: node bench/page_store.mjs PAPYRA_TEST_BUILD");
  process.exit(2);
}
const runs = Number(process.env.RUNS ?? 7);
const bareCalls = 200;
const sizes = (process.env.SIZES ?? "1000,10000,50000").split(",").map(Number);
const listTargets = { 10000: 250, 50000: 1300 };
const loginTarget = 600;

// Two decimals below 10 ms, where a round trip is a fraction of a millisecond.
const milliseconds = (value) => value.toFixed(value < 10 ? 2 : 1).padStart(8);

function report(label, samples, target) {
  const verdict = target === undefined ? "" : `   target <= ${target} ms: ${median(samples) <= target ? "met" : "MISSED"}`;
  console.log(
    `  ${label.padEnd(27)} median ${milliseconds(median(samples))} ms   slowest ${milliseconds(Math.max(...samples))} ms${verdict}`,
  );
  return median(samples);
}

// Runs in the page: the named action `runs` times, answering the milliseconds of each.
const timedScript = `
  const [name, runs, tops, rareWord, hits, bareCalls, done] = arguments;
  const store = window.__benchStore;
  const body = (n) => JSON.stringify({ type: "doc", content: Array.from({ length: 12 }, () => ({
    type: "paragraph", content: [{ type: "text", text: "保存的内容 " + n + " with some English text, about two kilobytes in all." }] })) });
  const actions = {
    bare: async () => {
      for (let call = 0; call < bareCalls; call++) {
        await window.__PAPYRA__.invoke("plugin:sql|select", { db: store.databaseUrl, query: "SELECT 1", values: [] });
      }
    },
    raw: async () => {
      const query = "SELECT * FROM pages ORDER BY sort_order ASC, updated_at DESC";
      const rows = await window.__PAPYRA__.invoke("plugin:sql|select", { db: store.databaseUrl, query, values: [] });
      if (rows.length === 0) throw "no rows";
    },
    list: async () => {
      const tree = store.buildPageTree(await store.listPages());
      if (tree.length < tops) throw "a tree of " + tree.length + " roots";
    },
    search: async () => {
      const found = await store.searchPages(rareWord);
      if (found.length !== hits) throw found.length + " hits";
    },
    create: () => store.createPage("page-3"),
    save: (run) => store.setPageContent("page-42", body(run)),
  };
  (async () => {
    const samples = [];
    for (let run = 0; run < runs; run++) {
      const started = performance.now();
      await actions[name](run);
      samples.push((performance.now() - started) / (name === "bare" ? bareCalls : 1));
    }
    done(samples);
  })().catch((failure) => done({ failure: String(failure) }));
`;

async function timed(app, name, tops, hits) {
  const samples = await app.executeAsync(timedScript, [name, runs, tops, rareWord, hits, bareCalls]);
  if (!Array.isArray(samples)) throw new Error(`${name}: ${samples.failure}`);
  return samples;
}

const bundle = await storeBundle();
const listMedians = new Map();
for (const size of sizes) {
  const home = makeHome();
  try {
    let app = await launch(program, home);
    const seeded = performance.now();
    const tops = await seedPages(app, size);
    console.log(`${size} pages (seeded in ${((performance.now() - seeded) / 1000).toFixed(1)} s):`);
    await createAccount(app);
    await app.execute(bundle);
    const hits = Math.floor((size - 8) / 2000) + 1;
    const bare = report(`bare round trip (÷ ${bareCalls})`, await timed(app, "bare", tops, hits));
    report("raw SELECT * (bridge only)", await timed(app, "raw", tops, hits));
    const list = report("listPages + buildPageTree", await timed(app, "list", tops, hits), listTargets[size]);
    listMedians.set(size, list);
    report(`searchPages (${hits} hits)`, await timed(app, "search", tops, hits), size === 10000 ? 100 : undefined);
    report("createPage", await timed(app, "create", tops, hits), 20);
    report("setPageContent (~2 KB)", await timed(app, "save", tops, hits), 20);
    console.log(`  (bare round trip ${bare.toFixed(3)} ms)`);
    await app.close();

    if (size === 10000) {
      const clicks = [];
      for (let run = 0; run < runs; run++) {
        app = await launch(program, home);
        clicks.push(await logIn(app));
        await app.close();
      }
      report('click on "进入" to the page', clicks, loginTarget);
    }
  } finally {
    await removeHome(home);
  }
}

const [smallest, largest] = [Math.min(...listMedians.keys()), Math.max(...listMedians.keys())];
if (largest > smallest) {
  const growth = listMedians.get(largest) / listMedians.get(smallest);
  const pages = largest / smallest;
  console.log(
    `list + tree grows ${growth.toFixed(1)}× for ${pages}× the pages (target: no faster than the pages): ${growth <= pages ? "met" : "MISSED"}`,
  );
}
