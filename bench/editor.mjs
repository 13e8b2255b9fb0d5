#!/usr/bin/env node
// Speed of the page editor in the real program, driven through
// WebKitWebDriver on the current display, against the platform itself: a bare
// contenteditable element in the same web view, holding the same HTML the
// editor shows, with the same styles. Pages of 20, 200, 1,000 and 5,000
// blocks of mixed kinds (headings, paragraphs, lists, task lists, code,
// quotes) are stored beside a small page; then for each size:
//   open       a real click on the page's tree row (from the small page) until
//              the editor holds every block and that frame has been painted;
//              bare: the same HTML set into the bare element until painted
//              (RUNS times, at 5,000 blocks)
//   keystroke  one character as a real key event (WebDriver key action) into
//              the last line, from the key event to the end of the next frame,
//              KEYS times in the editor and as many in the bare element
// and at 5,000 blocks:
//   autosave   one character typed into the last heading, then the pending
//              save written at once through the application's own save path
//              (the one a close of the window takes): serialise, write, the
//              automatic title, the page patched (RUNS times)
// Printed: each figure beside its target, as a ratio to the bare platform
// where the target is one.
//
// Usage, after scripts/build.sh:
//   xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- node bench/editor.mjs build/papyra-automation
// (RUNS=7 and KEYS=150 by default; SIZES=5000 measures one size only.)
import { createAccount } from "./lib/papyra.mjs";
import { launch, makeHome, median, removeHome, sleep } from "./lib/webdriver.mjs";

const [program] = process.argv.slice(2);
if (!program) {
  console.error("usage: node bench/editor.mjs PAPYRA_TEST_BUILD");
  process.exit(2);
}
const runs = Number(process.env.RUNS ?? 7);
const keys = Number(process.env.KEYS ?? 150);
const warmUpKeys = 5;
// SIZES=5000 runs one size only, for quick comparisons.
const sizes = process.env.SIZES ? process.env.SIZES.split(",").map(Number) : [20, 200, 1_000, 5_000];
const largest = sizes.at(-1);
const saveDelayMs = 400;

const text = (value, marks) => ({ type: "text", ...(marks ? { marks } : {}), text: value });
const paragraph = (value) => ({ type: "paragraph", content: [text(value)] });
const words = "纸莎簿 papyrus notes keep every keystroke safe while the page grows longer";

/** One block of each kind in turn; each carries about 200 bytes of JSON. */
function block(index) {
  const line = `${index} ${words}`;
  switch (index % 6) {
    case 0:
      return { type: "heading", attrs: { level: 2 + (index % 2) }, content: [text(`Section ${index}`)] };
    case 1:
      return { type: "paragraph", content: [text(line), text(" bold", [{ type: "bold" }])] };
    case 2:
      return { type: "bulletList", content: [{ type: "listItem", content: [paragraph(line)] }] };
    case 3:
      return { type: "taskList", content: [{ type: "taskItem", attrs: { checked: index % 4 === 3 }, content: [paragraph(line)] }] };
    case 4:
      return { type: "codeBlock", attrs: { language: "javascript" }, content: [text(`const value${index} = "${words}";`)] };
    default:
      return { type: "blockquote", content: [paragraph(line)] };
  }
}

const bodyOf = (count) =>
  JSON.stringify({ type: "doc", content: [...Array.from({ length: count }, (_, index) => block(index)), { type: "paragraph" }] });
const titleOf = (count) => `Blocks ${count}`;
const smallTitle = "Small page";

const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(q * values.length))];

// Installed once in the page: the time from each key event to the end of the
// next frame (a message posted from the frame's animation callback runs
// after its rendering), and the time from a click to the frame in which a
// condition first holds.
const instrumentScript = `
  const bench = (window.__benchEditor = { keyTimes: [], keyWaiter: null, armed: false });
  window.addEventListener("keydown", () => {
    if (!bench.armed) return;
    const start = performance.now();
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        bench.keyTimes.push(performance.now() - start);
        bench.keyWaiter?.();
      };
      channel.port2.postMessage(null);
    });
  }, true);
  bench.afterPaint = () => new Promise((done) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => done(performance.now());
    channel.port2.postMessage(null);
  }));
  bench.untilFrame = (test) => new Promise((done) => {
    const poll = () => (test() ? done() : requestAnimationFrame(poll));
    poll();
  });
  bench.editorProse = () => document.querySelector(".note-editor-prose:not(#bench-bare)");
  return true;
`;

const rowXPath = (title) =>
  `//button[contains(@class,"page-tree-label")][.//span[contains(@class,"page-tree-title") and text()="${title}"]]`;

const home = makeHome();
const app = await launch(program, home);
try {
  // Opening and typing into the big page take their time; the default is 30 s.
  await app.command("POST", "/timeouts", { script: 600_000 });
  await createAccount(app);

  // The pages go in through the program's own SQL service, then the
  // interface starts again (still logged in) to list them.
  const bodies = new Map(sizes.map((count) => [count, bodyOf(count)]));
  const seeded = await app.executeAsync(
    `const [pages, done] = arguments;
     (async () => {
       const bridge = window.__PAPYRA__;
       const insert = "INSERT INTO pages (id, title, content, parent_id, sort_order, is_pinned, created_at, updated_at) VALUES ($1, $2, $3, NULL, $4, 0, $5, $5)";
       for (const [index, page] of pages.entries()) {
         await bridge.invoke("plugin:sql|execute", { db: "sqlite:papyra.db", query: insert, values: [page.id, page.title, page.body, index, Date.now()] });
       }
       location.reload();
       done(true);
     })().catch((failure) => done(String(failure)));`,
    [
      [
        { id: "bench-small", title: smallTitle, body: bodyOf(0).replace('{"type":"paragraph"}', '{"type":"paragraph","content":[{"type":"text","text":"small"}]}') },
        ...sizes.map((count) => ({ id: `bench-${count}`, title: titleOf(count), body: bodies.get(count) })),
      ],
    ],
  );
  if (seeded !== true) throw new Error(`seeding failed: ${seeded}`);
  await sleep(1000);
  await app.waitFor(`return document.querySelectorAll(".page-tree-row").length >= ${sizes.length + 1};`, 60_000);
  await app.execute(instrumentScript);

  const openSmall = async () => {
    await app.click(rowXPath(smallTitle));
    await app.waitFor(`return window.__benchEditor.editorProse()?.textContent === "small";`);
    await sleep(300);
  };

  /** Click on the tree row → the frame that shows every block of the page. */
  const openTimed = async (count) => {
    await app.execute(
      `const [count] = arguments;
       const bench = window.__benchEditor;
       bench.opened = null;
       document.addEventListener("click", () => {
         const clickAt = performance.now();
         bench.untilFrame(() => (bench.editorProse()?.childElementCount ?? 0) > count)
           .then(bench.afterPaint)
           .then((paintedAt) => { bench.opened = paintedAt - clickAt; });
       }, { capture: true, once: true });`,
      [count],
    );
    await app.click(rowXPath(titleOf(count)));
    return app.waitFor(`return window.__benchEditor.opened;`, 120_000);
  };

  /** Real key events into the last line of the element, timed to the next frame. */
  const typeKeys = async (lastLineSelector, count) => {
    await app.click(lastLineSelector);
    await sleep(200);
    await app.execute(`const b = window.__benchEditor; b.keyTimes = []; b.armed = true;`);
    for (let i = 0; i < count + warmUpKeys; i++) {
      await app.command("POST", "/actions", {
        actions: [{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value: "a" }, { type: "keyUp", value: "a" }] }],
      });
      await app.executeAsync(
        `const [n, done] = arguments;
         const bench = window.__benchEditor;
         const check = () => { if (bench.keyTimes.length >= n) { bench.keyWaiter = null; setTimeout(() => done(true), 20); } };
         bench.keyWaiter = check;
         check();`,
        [i + 1],
      );
    }
    const times = await app.execute(`const b = window.__benchEditor; b.armed = false; return b.keyTimes;`);
    return times.slice(warmUpKeys);
  };

  /** Waits for the editor to settle: no long task for a while after the open. */
  const settle = async () => {
    await app.executeAsync(
      `const [done] = arguments;
       let last = performance.now(), quiet = 0;
       const frame = (time) => {
         quiet = time - last < 40 ? quiet + 1 : 0;
         last = time;
         if (quiet >= 30) done(true); else requestAnimationFrame(frame);
       };
       requestAnimationFrame(frame);`,
    );
  };

  const results = new Map();
  for (const count of sizes) {
    const opens = [];
    for (let run = 0; run < (count === largest ? runs : 1); run++) {
      await openSmall();
      opens.push(await openTimed(count));
    }
    await settle();
    // What the editor shows, highlighting included: the bare element gets the same.
    const html = await app.execute(`return window.__benchEditor.editorProse().innerHTML;`);
    const editorKeys = await typeKeys(".note-editor-prose:not(#bench-bare) > p:last-child", keys);

    await openSmall();
    const bareOpens = [];
    for (let run = 0; run < (count === largest ? runs : 1); run++) {
      bareOpens.push(
        await app.executeAsync(
          `const [html, done] = arguments;
           const bench = window.__benchEditor;
           document.querySelector("#bench-bare")?.remove();
           bench.editorProse().style.display = "none";
           const bare = document.createElement("div");
           bare.id = "bench-bare";
           bare.className = "ProseMirror note-editor-prose";
           bare.contentEditable = "true";
           const started = performance.now();
           bare.innerHTML = html;
           bench.editorProse().after(bare);
           bench.afterPaint().then((paintedAt) => done(paintedAt - started));`,
          [html],
        ),
      );
      await sleep(300);
    }
    const bareKeys = await typeKeys("#bench-bare > p:last-child", keys);
    await app.execute(`document.querySelector("#bench-bare")?.remove(); window.__benchEditor.editorProse().style.display = "";`);
    results.set(count, { opens, bareOpens, editorKeys, bareKeys });
  }

  // The autosave: a character typed into the last heading of the largest
  // page, then the pending save written at once through the application's
  // own path, as a close of the window does (the same save the 400 ms pause
  // ends in: the document serialised, written, the automatic title, the
  // page patched), timed until that write has settled.
  await openSmall();
  await openTimed(largest);
  await settle();
  const lastHeading = `//div[contains(@class,"note-editor-prose")]/*[self::h2 or self::h3][last()]`;
  await app.click(lastHeading);
  await sleep(saveDelayMs + 600);
  const saves = [];
  for (let run = 0; run < runs; run++) {
    await app.command("POST", "/actions", {
      actions: [{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value: "x" }, { type: "keyUp", value: "x" }] }],
    });
    await sleep(50);
    saves.push(
      await app.executeAsync(
        `const [done] = arguments;
         const started = performance.now();
         window.__PAPYRA__.closeRequested().then(() => done(performance.now() - started), (failure) => done(String(failure)));`,
      ),
    );
    if (typeof saves.at(-1) !== "number") throw new Error(`the save failed: ${saves.at(-1)}`);
    await sleep(saveDelayMs + 300);
  }
  const written = await app.execute(
    `return [...document.querySelectorAll(".page-outline-nav .outline-item")].at(-1).textContent.endsWith("x".repeat(${runs}));`,
  );
  if (!written) throw new Error("the outline does not show the saved heading");

  const ms = (value) => `${value.toFixed(1).padStart(7)} ms`;
  const ratio = (value, base) => `${(value / base).toFixed(2)}×`;
  const verdict = (met) => (met ? "met" : "MISSED");
  console.log(`pages of ${sizes.join(", ")} mixed blocks (${(bodies.get(largest).length / 1048576).toFixed(2)} MB of JSON at ${largest})`);
  console.log(`(bare: a contenteditable element in the same web view holding the editor's HTML, with the same styles)\n`);

  const big = results.get(largest);
  const openMedian = median(big.opens);
  const bareOpenMedian = median(big.bareOpens);
  console.log(`open, ${largest} blocks: click on the tree row → body painted (${runs} runs)`);
  console.log(`  editor  median ${ms(openMedian)}   slowest ${ms(Math.max(...big.opens))}`);
  console.log(`  bare    median ${ms(bareOpenMedian)}   slowest ${ms(Math.max(...big.bareOpens))}`);
  console.log(`  ratio   ${ratio(openMedian, bareOpenMedian)}   target <= 1.5× bare: ${verdict(openMedian <= 1.5 * bareOpenMedian)}\n`);

  console.log(`keystroke → next frame (${keys} real key events each)`);
  for (const count of sizes) {
    const { editorKeys, bareKeys } = results.get(count);
    const [em, ep, bm, bp] = [quantile(editorKeys, 0.5), quantile(editorKeys, 0.95), quantile(bareKeys, 0.5), quantile(bareKeys, 0.95)];
    const targets = [`median ${ratio(em, bm)} (p95 ${ratio(ep, bp)}) target <= 1.3× bare: ${verdict(em <= 1.3 * bm)}`];
    if (count === largest) targets.push(`median target <= 33 ms: ${verdict(em <= 33)}`);
    if (count < 1_000) targets.push(`kept at ~11 ms: ${verdict(em <= 12)}`);
    console.log(
      `  ${String(count).padStart(5)} blocks  editor median ${ms(em)} p95 ${ms(ep)}   bare median ${ms(bm)} p95 ${ms(bp)}   ${targets.join("; ")}`,
    );
  }

  console.log(
    `\nautosave, ${largest} blocks: the pending save written through the application's save path (${runs} runs)` +
      `\n  median ${ms(median(saves))}   slowest ${ms(Math.max(...saves))}   target <= 50 ms: ${verdict(median(saves) <= 50)}`,
  );
} finally {
  await app.close();
  await removeHome(home);
}
