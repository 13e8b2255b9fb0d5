// Steps the benchmarks take in the real program: filling its database with
// pages through the page's own bridge, making the account and logging in
// through the form, and loading the interface's page store into the page.
import { resolve } from "node:path";
import { loadVite, repository } from "./interfaceModules.mjs";

export const username = "莎草";
export const password = "bench-口令-1234";
export const rareWord = "papyrusbench";

// Runs in the page: `count` pages of about 2 KB of JSON body each, in a tree
// of 2 % top-level pages, 18 % children and 80 % grandchildren; every
// 2,000th page (from the 8th) holds the rare word.
const seedScript = `
  const [count, rareWord, done] = arguments;
  const body = (index) => {
    const sentence = "第 " + index + " 页的笔记内容，记录想法与计划。Notes about item " + index + ", with some English text. ";
    const paragraphs = Array.from({ length: 12 }, (_, n) => ({
      type: "paragraph",
      content: [{ type: "text", text: sentence + (index % 2000 === 7 && n === 4 ? rareWord : "") }],
    }));
    return JSON.stringify({
      type: "doc",
      content: [{ type: "heading", attrs: { level: 1 }, content: [{ type: "text", text: "页面 " + index }] }, ...paragraphs],
    });
  };
  const tops = Math.max(1, Math.round(count * 0.02));
  const mids = Math.round(count * 0.18);
  const parentOf = (index) =>
    index < tops ? null : index < tops + mids ? "page-" + ((index - tops) % tops) : "page-" + (tops + ((index - tops - mids) % mids));
  const now = Date.now();
  const insert =
    "INSERT INTO pages (id, title, content, parent_id, sort_order, is_pinned, icon, cover, created_at, updated_at) " +
    "SELECT json_extract(value, '$.id'), json_extract(value, '$.title'), json_extract(value, '$.content'), " +
    "json_extract(value, '$.parent'), json_extract(value, '$.order'), 0, json_extract(value, '$.icon'), NULL, " +
    "json_extract(value, '$.at'), json_extract(value, '$.at') FROM json_each($1)";
  (async () => {
    for (let start = 0; start < count; start += 1000) {
      const chunk = [];
      for (let index = start; index < Math.min(count, start + 1000); index++) {
        chunk.push({ id: "page-" + index, title: "页面 " + index, content: body(index), parent: parentOf(index),
                     order: index % 50, icon: index % 3 === 0 ? "📚" : null, at: now - index * 1000 });
      }
      await window.__PAPYRA__.invoke("plugin:sql|execute", { db: "sqlite:papyra.db", query: insert, values: [JSON.stringify(chunk)] });
    }
    done({ tops });
  })().catch((failure) => done({ failure: String(failure) }));
`;

/** Fills the program's empty database; answers the number of top-level pages. */
export async function seedPages(app, count) {
  const answer = await app.executeAsync(seedScript, [count, rareWord]);
  if (answer.failure) throw new Error(answer.failure);
  return answer.tops;
}

export const pageShownScript = `
  const input = document.querySelector(".page-title-input");
  return input !== null && input.value !== "" && document.querySelector(".page-tree-row") !== null;
`;

/** On a first start: makes the account through the form, which logs in. */
export async function createAccount(app) {
  await app.waitFor(`return document.querySelector('input[placeholder="再次输入密码"]') !== null`);
  await app.type('input[placeholder="用户名"]', username);
  await app.type('input[placeholder="密码"]', password);
  await app.type('input[placeholder="再次输入密码"]', password);
  await app.click(".login-submit");
  await app.waitFor(pageShownScript, 120_000);
}

/**
 * Logs in through the form and answers the milliseconds from the click on
 * "进入" to the frame that shows the start page with the page tree.
 */
export async function logIn(app) {
  await app.waitFor(`return document.querySelector(".login-submit") !== null`);
  await app.type('input[placeholder="用户名"]', username);
  await app.type('input[placeholder="密码"]', password);
  await app.execute(`
    const bench = (window.__benchLogin = { clickAt: null, shownAt: null });
    document.addEventListener("click", () => { bench.clickAt ??= performance.now(); }, { capture: true });
    const shown = () => { ${pageShownScript} };
    const poll = (time) => {
      if (bench.clickAt !== null && shown()) bench.shownAt = time;
      else requestAnimationFrame(poll);
    };
    requestAnimationFrame(poll);
  `);
  await app.click(".login-submit");
  const timing = await app.waitFor(
    `const bench = window.__benchLogin; return bench.shownAt === null ? null : bench;`,
    120_000,
  );
  return timing.shownAt - timing.clickAt;
}

/** An interface module built for the page and loaded into it as `window[globalName]`. */
export async function interfaceBundle(entry, globalName) {
  const { build } = await loadVite();
  const output = await build({
    root: resolve(repository, "ui"),
    configFile: false,
    logLevel: "silent",
    build: {
      write: false,
      target: "es2022",
      lib: { entry: resolve(repository, "ui", entry), formats: ["iife"], name: "PapyraBundle" },
    },
  });
  const [bundle] = Array.isArray(output) ? output : [output];
  return `${bundle.output[0].code}\nwindow.${globalName} = PapyraBundle;\nreturn true;`;
}

/** The interface's own page store, built for the page and loaded into it as `window.__benchStore`. */
export function storeBundle() {
  return interfaceBundle("store/index.ts", "__benchStore");
}
