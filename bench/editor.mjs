#!/usr/bin/env node
// Speed of the page editor in the real program, driven through
// WebKitWebDriver on the current display. A page of 5,000 blocks of mixed
// kinds (about 1 MB of JSON) is stored beside a small start page; then:
//   open      click on its tree row until the editor shows its last block
//             and a frame has been painted (RUNS times, from the small page)
//   keystroke one character typed into the big page (the browser's own text
//             insertion) until the next animation frame, over 200 characters
//   autosave  the editor's document serialised and stored with the page
//             store's statement, for the 1 MB body (RUNS times)
// Printed: median (and 95th percentile or slowest) beside each target.
//
// Usage, after scripts/build.sh:
//   xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- node bench/editor.mjs build/papyra-automation
import { launch, makeHome, removeHome, sleep } from "./lib/webdriver.mjs";

const [program] = process.argv.slice(2);
const runs = Number(process.env.RUNS ?? 7);
const blockCount = 5_000;
const characters = 200;
if (!program) {
  console.error("usage: node bench/editor.mjs PAPYRA_TEST_BUILD");
  process.exit(2);
}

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

const bigBody = JSON.stringify({
  type: "doc",
  content: [...Array.from({ length: blockCount }, (_, index) => block(index)), { type: "paragraph" }],
});

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

const home = makeHome();
const app = await launch(program, home);
try {
  const run = app.executeAsync;
  // Opening and typing into the big page take their time; the default is 30 s.
  await app.command("POST", "/timeouts", { script: 600_000 });

  // Two pages through the program's own SQL service; the session is
  // admitted so the start-up opens the small page.
  await app.waitFor("return Boolean(window.__PAPYRA__ && document.querySelector('#root > *'));");
  await run(
    `const [body, done] = arguments;
     (async () => {
       const bridge = window.__PAPYRA__;
       const db = await bridge.invoke("plugin:sql|load", { db: "sqlite:papyra.db" });
       const insert = "INSERT INTO pages (id, title, content, parent_id, sort_order, is_pinned, created_at, updated_at) VALUES ($1, $2, $3, NULL, $4, 0, $5, $5)";
       await bridge.invoke("plugin:sql|execute", { db, query: insert, values: ["bench-big", "Big page", body, 0, 1] });
       const small = JSON.stringify({ type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "small" }] }] });
       await bridge.invoke("plugin:sql|execute", { db, query: insert, values: ["bench-small", "Small page", small, 1, Date.now()] });
       sessionStorage.setItem("papyra:authSession", "1");
       location.reload();
       done(true);
     })();`,
    [bigBody],
  );
  await sleep(1500);

  const openTimes = [];
  for (let i = 0; i < runs; i++) {
    const elapsed = await run(
      `const [blocks, done] = arguments;
       const row = (title) => [...document.querySelectorAll(".page-tree-row")].find((r) => r.querySelector(".page-tree-title")?.textContent === title);
       const wait = (test) => new Promise((ok) => { const poll = () => (test() ? ok() : requestAnimationFrame(poll)); poll(); });
       (async () => {
         await wait(() => row("Small page") && row("Big page"));
         row("Small page").querySelector(".page-tree-label, .page-tree-title").click();
         await wait(() => document.querySelector(".note-editor-prose")?.textContent.includes("small"));
         await new Promise((ok) => setTimeout(ok, 300));
         const start = performance.now();
         row("Big page").querySelector(".page-tree-label, .page-tree-title").click();
         await wait(() => (document.querySelector(".note-editor-prose")?.childElementCount ?? 0) >= blocks);
         await new Promise((ok) => requestAnimationFrame(() => setTimeout(ok, 0)));
         done(performance.now() - start);
       })();`,
      [blockCount],
    );
    openTimes.push(elapsed);
  }

  const keystrokes = await run(
    `const [count, done] = arguments;
     (async () => {
       const editor = document.querySelector(".note-editor-prose").editor;
       editor.commands.focus("end");
       const times = [];
       for (let i = 0; i < count; i++) {
         const start = performance.now();
         document.execCommand("insertText", false, "a");
         await new Promise((ok) => requestAnimationFrame(ok));
         times.push(performance.now() - start);
         await new Promise((ok) => setTimeout(ok, 20));
       }
       done(times);
     })();`,
    [characters],
  );

  const saves = await run(
    `const [body, count, done] = arguments;
     (async () => {
       const editor = document.querySelector(".note-editor-prose").editor;
       editor.commands.setContent(JSON.parse(body), { emitUpdate: false });
       const bridge = window.__PAPYRA__;
       const db = await bridge.invoke("plugin:sql|load", { db: "sqlite:papyra.db" });
       const times = [];
       let size = 0;
       for (let i = 0; i < count; i++) {
         const start = performance.now();
         const json = JSON.stringify(editor.getJSON());
         await bridge.invoke("plugin:sql|execute", { db, query: "UPDATE pages SET content = $1, updated_at = $2 WHERE id = $3", values: [json, Date.now(), "bench-big"] });
         times.push(performance.now() - start);
         size = json.length;
       }
       done({ times, size });
     })();`,
    [bigBody, runs],
  );

  const ms = (value) => `${value.toFixed(1).padStart(7)} ms`;
  console.log(`page of ${blockCount} blocks, ${(bigBody.length / 1048576).toFixed(2)} MB of JSON`);
  console.log(`open       median ${ms(quantile(openTimes, 0.5))}   slowest ${ms(Math.max(...openTimes))}   target <= 500 ms`);
  console.log(
    `keystroke  median ${ms(quantile(keystrokes, 0.5))}   95th    ${ms(quantile(keystrokes, 0.95))}   target median <= 16 ms, 95th <= 33 ms`,
  );
  console.log(
    `autosave   median ${ms(quantile(saves.times, 0.5))}   slowest ${ms(Math.max(...saves.times))}   target <= 50 ms (${(saves.size / 1048576).toFixed(2)} MB)`,
  );
} finally {
  await app.close();
  await removeHome(home);
}
