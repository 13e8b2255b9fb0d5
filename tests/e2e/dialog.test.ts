// The dialog service in the real program: the real GTK dialogs appear and a
// user's keys answer them (driven with xdotool on the virtual display), and
// the test build's preset answers stand in for a user when a test asks.
import { execFile } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { launchApp, makeHome, removeHome, type RunningApp } from "./harness/app";
import { invoke } from "./harness/invoke";
import { pageTitle, submitAccountForm } from "./harness/journeys";

const run = promisify(execFile);

async function xdotool(...args: string[]): Promise<string> {
  const { stdout } = await run("xdotool", args, { timeout: 20_000 });
  return stdout.trim();
}

/** Waits for the visible window of that exact title, focuses it and presses the keys, one group after another. */
async function answerWindow(title: string, ...keyGroups: string[][]): Promise<void> {
  const found = await xdotool("search", "--sync", "--onlyvisible", "--name", `^${title}$`);
  const id = found.split("\n")[0] ?? "";
  await xdotool("windowfocus", "--sync", id);
  for (const group of keyGroups) {
    await xdotool(...group);
    await new Promise((resolve) => setTimeout(resolve, 300));
  }
}

async function waitForPage(app: RunningApp): Promise<void> {
  await app.browser.waitUntil(
    async () => app.browser.execute(() => typeof window.__PAPYRA__?.invoke === "function"),
    { timeout: 20_000 },
  );
}

describe("the system's dialogs", () => {
  let app: RunningApp;
  let home: string;

  beforeAll(async () => {
    delete process.env.PAPYRA_TEST_DIALOG_ANSWERS;
    home = makeHome();
    app = await launchApp(home);
    await waitForPage(app);
  });

  afterAll(async () => {
    await app?.close();
    removeHome(home);
  });

  const confirmation = {
    message: "确定删除「端到端」？\n此操作不可撤销。",
    title: "删除页面",
    kind: "warning",
    buttons: { OkCancelCustom: ["删除", "取消"] },
  };

  it("answers a confirmation with the label of the button the user pressed, and Enter or Escape with the safe one", async () => {
    // The confirming button sits last; Tab from the focused default reaches it.
    const confirmed = invoke(app.browser, "plugin:dialog|message", confirmation);
    await answerWindow("删除页面", ["key", "Tab"], ["key", "space"]);
    expect(await confirmed).toBe("删除");

    for (const key of ["Return", "KP_Enter", "Escape"]) {
      const answered = invoke(app.browser, "plugin:dialog|message", confirmation);
      await answerWindow("删除页面", ["key", key]);
      expect(await answered, key).toBe("取消");
    }
  });

  it("gives back the file the user typed into the open dialog", async () => {
    const picked = join(home, "Documents", "picked note.md");
    writeFileSync(picked, "# picked\n");
    const chosen = invoke(app.browser, "plugin:dialog|open", {
      options: {
        title: "选择 Markdown 文件",
        multiple: false,
        filters: [{ name: "Markdown / 文本", extensions: ["md", "markdown", "txt"] }],
      },
    });
    const typePath = ["type", "--delay", "20", picked];
    await answerWindow("选择 Markdown 文件", ["key", "ctrl+l"], typePath, ["key", "Return"]);
    expect(await chosen).toBe(picked);
  });
});

describe("the import question in the real dialog", () => {
  let app: RunningApp;
  let home: string;

  beforeAll(async () => {
    delete process.env.PAPYRA_TEST_DIALOG_ANSWERS;
    home = makeHome();
    app = await launchApp(home);
  });

  afterAll(async () => {
    await app?.close();
    removeHome(home);
  });

  const db = "sqlite:papyra.db";
  const pages = async () =>
    (await invoke(app.browser, "plugin:sql|select", {
      db,
      query: "SELECT id, title, content FROM pages ORDER BY created_at",
      values: [],
    })) as { id: string; title: string; content: string }[];

  it("makes a new page when Enter answers it, leaving the open page as it was", async () => {
    const { browser } = app;
    await submitAccountForm(browser, "ada", "secret-1");
    const openTitle = await pageTitle(browser);
    const before = await pages();
    const open = before.find((page) => page.title === openTitle);
    expect(open).toBeDefined();

    const file = join(home, "Documents", "导入的笔记.md");
    writeFileSync(file, "# 导入的笔记\n\n从文件来的一段话。\n");
    await (await browser.$('//button[text()="导入 Markdown"]')).click();
    const typePath = ["type", "--delay", "20", file];
    await answerWindow("选择 Markdown 文件", ["key", "ctrl+l"], typePath, ["key", "Return"]);
    await answerWindow("导入 Markdown", ["key", "Return"]);
    await answerWindow("导入成功", ["key", "Return"]);

    await browser.waitUntil(async () => (await pages()).length === before.length + 1, { timeout: 20_000 });
    const after = await pages();
    expect(after.find((page) => page.id === open?.id)).toEqual(open);
    const made = after.find((page) => !before.some((old) => old.id === page.id));
    expect(made?.title).toBe("导入的笔记");
    expect(made?.content).toContain("从文件来的一段话。");
  });
});

describe("the test build's preset dialog answers", () => {
  let app: RunningApp;
  let home: string;

  beforeAll(async () => {
    home = makeHome();
    const answers = join(home, "dialog-answers.json");
    const list = [
      { open: ["/data/a.md", "/data/b.md"] },
      { message: "取消" },
      { save: null },
      { save: "/data/c.zip" },
    ];
    writeFileSync(answers, JSON.stringify(list));
    // The driver starts the program with the test's environment.
    process.env.PAPYRA_TEST_DIALOG_ANSWERS = answers;
    try {
      app = await launchApp(home);
    } finally {
      delete process.env.PAPYRA_TEST_DIALOG_ANSWERS;
    }
    await waitForPage(app);
  });

  afterAll(async () => {
    await app?.close();
    removeHome(home);
  });

  it("answers each dialog from the list, in order, and fails once the list is used up", async () => {
    const { browser } = app;
    const opened = await invoke(browser, "plugin:dialog|open", { options: { multiple: true } });
    expect(opened).toEqual(["/data/a.md", "/data/b.md"]);
    expect(
      await invoke(browser, "plugin:dialog|message", {
        message: "还原将替换当前全部数据。",
        title: "从备份还原",
        kind: "warning",
        buttons: { OkCancelCustom: ["开始还原", "取消"] },
      }),
    ).toBe("取消");
    expect(await invoke(browser, "plugin:dialog|save", { options: { defaultPath: "x.zip" } })).toBeNull();
    // The next answer is for a save dialog, so an open dialog is a mistake of the test.
    expect(await invoke(browser, "plugin:dialog|open", {})).toEqual({
      failure: "the next preset dialog answer is for save, not open",
    });
    const exhausted = await invoke(browser, "plugin:dialog|save", {});
    expect(exhausted).toEqual({ failure: "no preset dialog answer left for save" });
  });
});
