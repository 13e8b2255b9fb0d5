// The page editor in the real program: what is typed is there after a
// restart, also when the window is closed at once after typing, and a
// keystroke typed while a slow save is written is never undone; a task is
// laid out as a row.
import { afterAll, beforeAll, expect, it } from "vitest";
import { makeHome, removeHome, type LaunchOptions } from "./harness/app";
import { bodyText, startLoggedIn, typeAtEnd, typeKeys } from "./harness/journeys";

let home: string;
beforeAll(() => {
  home = makeHome();
});
afterAll(() => removeHome(home));

const start = (options: LaunchOptions = {}, firstRun = false) => startLoggedIn(home, { options, firstRun });

it("keeps what was typed after the autosave and a restart", async () => {
  const first = await start({}, true);
  try {
    await typeAtEnd(first.browser, "typed then saved");
    await typeAtEnd(first.browser, "```");
    await typeKeys(first.browser, "const answer = 42;");
    await (await first.browser.$(".code-block-lang-bar")).waitForDisplayed({ timeout: 5_000 });
    await first.screenshot("editor-code-block");
    // The content is saved 400 ms after the last keystroke.
    await first.browser.pause(1_000);
  } finally {
    await first.close();
  }
  const second = await start();
  try {
    const text = await bodyText(second.browser);
    expect(text).toContain("typed then saved");
    expect(text).toContain("const answer = 42;");
    await second.screenshot("editor-after-restart");
  } finally {
    await second.close();
  }
});

it("writes the last keystrokes when the window is closed right after typing", async () => {
  const first = await start();
  await typeAtEnd(first.browser, "closed at once");
  await first.closeWindow();
  await first.close();
  const second = await start();
  try {
    expect(await bodyText(second.browser)).toContain("closed at once");
  } finally {
    await second.close();
  }
});

it("never undoes a keystroke typed while a slow save is written", async () => {
  const slow = await start({ environment: { PAPYRA_TEST_SQL_WRITE_REPLY_DELAY_MS: "1500" } });
  try {
    await typeAtEnd(slow.browser, "slow one");
    // The save of "slow one" starts 400 ms later and answers 1.5 s after that
    // (its automatic title 1.5 s later still), while " two" is typed.
    await slow.browser.pause(700);
    await typeKeys(slow.browser, " two");
    // Watched all along: a revert to the older text may last only until the next save's answer.
    const shown = await slow.browser.executeAsync((done: (texts: string[]) => void) => {
      const texts = new Set<string>();
      const started = performance.now();
      const sample = () => {
        const text = document.querySelector(".note-editor-prose")?.textContent ?? "";
        texts.add(text.slice(text.lastIndexOf("slow")));
        if (performance.now() - started < 6_000) setTimeout(sample, 20);
        else done([...texts]);
      };
      sample();
    });
    expect(shown).toEqual(["slow one two"]);
  } finally {
    await slow.close();
  }
  const again = await start();
  try {
    expect(await bodyText(again.browser)).toContain("slow one two");
    await again.screenshot("editor-after-slow-save");
  } finally {
    await again.close();
  }
});

it("lays each task out as a row: the checkbox beside its text", async () => {
  const app = await start();
  try {
    await typeAtEnd(app.browser, "[ ] 买牛奶");
    await app.browser.keys(["Enter"]);
    await typeKeys(app.browser, "写周报");
    const layout = await app.browser.execute(() => {
      const item = document.querySelector('.note-editor-prose ul[data-type="taskList"] > li');
      const box = item?.querySelector(":scope > label")?.getBoundingClientRect();
      const text = item?.querySelector(":scope > div")?.getBoundingClientRect();
      return box && text ? { boxRight: box.right, textLeft: text.left, rise: text.top - box.top } : null;
    });
    expect(layout).not.toBeNull();
    expect(layout!.boxRight).toBeLessThanOrEqual(layout!.textLeft);
    expect(Math.abs(layout!.rise)).toBeLessThan(8);
    await app.screenshot("editor-task-list");
  } finally {
    await app.close();
  }
});
