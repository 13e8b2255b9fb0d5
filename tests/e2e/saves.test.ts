// Nothing typed is lost in the real program: with keys typed by the driver,
// continuous typing is on disk within 2 s even when the program is killed,
// closing the window writes what is still waiting, and so does opening
// another page at once. A restore replaces the open page while keys keep
// coming, and what it restored is what stays, on screen and on disk.
import { existsSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, expect, it } from "vitest";
import { makeHome, removeHome, type Browser, type LaunchOptions, type RunningApp } from "./harness/app";
import { sql } from "./harness/invoke";
import { bodyText, pageTitle, startLoggedIn, typeAtEnd, typeKeys } from "./harness/journeys";
import { killProgram } from "./harness/programProcess";

/** The longest continuous typing waits for its save, and what the write itself may take on a busy machine. */
const maxWaitMs = 2000;
const writeAllowanceMs = 300;

const start = (home: string, options: LaunchOptions = {}, firstRun = false) => startLoggedIn(home, { options, firstRun });

function lastBlockText(browser: Browser): Promise<string> {
  return browser.execute(() => document.querySelector(".note-editor-prose")?.lastElementChild?.textContent ?? "");
}

/**
 * Types letters one after another, never pausing, for about `ms`; returns
 * what was typed and, per key, when the page had it.
 */
async function typeWithoutPause(browser: Browser, ms: number): Promise<{ typed: string; times: number[] }> {
  const letters = "abcdefghijklmnopqrstuvwxyz";
  let typed = "";
  const times: number[] = [];
  const started = Date.now();
  while (Date.now() - started < ms) {
    const key = letters[typed.length % letters.length] as string;
    await browser.keys(key);
    typed += key;
    times.push(Date.now());
  }
  return { typed, times };
}

/** What a kill at `killedAt` may not lose: every key the page had more than the maximum wait before. */
function keptAtLeast(times: number[], killedAt: number): number {
  return times.filter((time) => time <= killedAt - maxWaitMs - writeAllowanceMs).length;
}

async function openFromTree(browser: Browser, title: string): Promise<void> {
  await (await browser.$(`//span[@class="page-tree-title" and text()="${title}"]`)).click();
  await browser.waitUntil(async () => (await (await browser.$(".page-title-input")).getValue()) === title, { timeout: 10_000 });
}

let home: string;
let firstTitle: string;
const secondId = "5a6b7c8d-1111-4e2f-9a3b-000000000002";
const secondTitle = "第二页";

beforeAll(async () => {
  home = makeHome();
  const app = await start(home, {}, true);
  try {
    firstTitle = await pageTitle(app.browser);
    const insert =
      "INSERT INTO pages (id, title, content, parent_id, sort_order, is_pinned, icon, cover, created_at, updated_at) " +
      "VALUES ($1, $2, $3, NULL, 99, 0, NULL, NULL, 1, 1)";
    await sql(app.browser, "execute", insert, [secondId, secondTitle, JSON.stringify({ type: "doc", content: [{ type: "paragraph" }] })]);
  } finally {
    await app.close();
  }
});
afterAll(() => removeHome(home));

interface SaveCase {
  name: string;
  /** Types on the running program and ends it; returns the check to make on the next start. */
  typeAndEnd(app: RunningApp): Promise<(again: RunningApp) => Promise<void>>;
}

const cases: SaveCase[] = [
  {
    name: "typing without a pause for 5 s, then kill -9: everything older than 2 s is there",
    async typeAndEnd(app) {
      await typeAtEnd(app.browser, "");
      const { typed, times } = await typeWithoutPause(app.browser, 5000);
      const killedAt = Date.now();
      killProgram(app.home);
      const kept = keptAtLeast(times, killedAt);
      return async (again) => {
        const line = await lastBlockText(again.browser);
        expect(typed.startsWith(line)).toBe(true);
        expect(line.length).toBeGreaterThanOrEqual(kept);
      };
    },
  },
  {
    name: "a title typed without a pause for 5 s, then kill -9: everything older than 2 s is there",
    async typeAndEnd(app) {
      await (await app.browser.$(".page-title-input")).click();
      await app.browser.keys(["Control", "a"]);
      const { typed, times } = await typeWithoutPause(app.browser, 5000);
      const killedAt = Date.now();
      killProgram(app.home);
      const kept = keptAtLeast(times, killedAt);
      return async (again) => {
        const title = await (await again.browser.$(".page-title-input")).getValue();
        expect(typed.startsWith(title)).toBe(true);
        expect(title.length).toBeGreaterThanOrEqual(Math.max(kept, 1));
        // The next cases find the page under its old title.
        await (await again.browser.$(".page-title-input")).click();
        await again.browser.keys(["Control", "a"]);
        await typeKeys(again.browser, firstTitle);
        await again.browser.pause(1000);
      };
    },
  },
  {
    name: "the window closed right after typing: all of it is there",
    async typeAndEnd(app) {
      await typeAtEnd(app.browser, "closed at once");
      await app.closeWindow();
      return async (again) => expect(await lastBlockText(again.browser)).toBe("closed at once");
    },
  },
  {
    name: "another page opened right after typing, twice: both pages hold their text",
    async typeAndEnd(app) {
      await typeAtEnd(app.browser, "left at once");
      await openFromTree(app.browser, secondTitle);
      await typeAtEnd(app.browser, "second left at once");
      await openFromTree(app.browser, firstTitle);
      await app.browser.pause(1000);
      return async (again) => {
        await openFromTree(again.browser, firstTitle);
        expect(await lastBlockText(again.browser)).toBe("left at once");
        await openFromTree(again.browser, secondTitle);
        expect(await lastBlockText(again.browser)).toBe("second left at once");
        await openFromTree(again.browser, firstTitle);
      };
    },
  },
];

it.each(cases)("$name", async ({ typeAndEnd }) => {
  const app = await start(home);
  let check: (again: RunningApp) => Promise<void>;
  try {
    check = await typeAndEnd(app);
  } finally {
    await app.close();
  }
  const again = await start(home);
  try {
    await check(again);
  } finally {
    await again.close();
  }
});

it("keeps what a restore wrote while keys keep coming during it", async () => {
  const restoreHome = makeHome();
  const zipPath = join(restoreHome, "Documents", "backup.zip");
  // Slow writes stretch the restore over seconds, so keys arrive while its statements run.
  const app = await start(
    restoreHome,
    {
      dialogAnswers: [{ save: zipPath }, { message: "确定" }, { message: "开始还原" }, { open: zipPath }, { message: "确定" }],
      environment: { PAPYRA_TEST_SQL_WRITE_REPLY_DELAY_MS: "400" },
    },
    true,
  );
  try {
    const { browser } = app;
    await typeAtEnd(browser, "backed up");
    await browser.pause(1500);
    await (await browser.$('button[title="备份全部笔记"]')).click();
    await browser.waitUntil(() => existsSync(zipPath), { timeout: 20_000 });
    await typeAtEnd(browser, "typed after the backup");
    await browser.pause(1500);
    const [{ id }] = (await sql(browser, "select", "SELECT id FROM pages")) as [{ id: string }];

    // A click that leaves the focus in the editor, then keys all through the restore.
    await browser.execute(() => document.querySelector<HTMLButtonElement>('button[title="从备份还原"]')?.click());
    await typeWithoutPause(browser, 4000);
    await browser.pause(3000);

    const shown = await bodyText(browser);
    const [row] = (await sql(browser, "select", "SELECT content FROM pages WHERE id = $1", [id])) as [{ content: string }];
    const stored = [...row.content.matchAll(/"text":"((?:[^"\\]|\\.)*)"/g)].map((match) => JSON.parse(`"${match[1]}"`) as string).join("");
    expect(shown).toContain("backed up");
    expect(shown).not.toContain("typed after the backup");
    expect(stored).toBe(shown);
  } finally {
    await app.close();
    removeHome(restoreHome);
  }
});
