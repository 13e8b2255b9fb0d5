// The root against the real host: the headless host's SQL service on a fresh
// database per test, mounted in strict mode as main.tsx mounts it.
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { searchDelayMs } from "../sidebar/usePageSearch";
import { deletePageTree } from "../store";
import { page, seedPages, sqlSelect, statements, watchHostCalls, type HostCall } from "../store/testing/pageTable";
import { mountStrict, pause, typeText, unmountAll, waitFor } from "../test/drivers";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { answer, startUpdateServer } from "../update/testing/updateServer";
import { App } from "./App";

let host: HeadlessHost | undefined;

beforeEach(async () => {
  host = await startHeadlessHost();
});

afterEach(async () => {
  await unmountAll();
  await host?.stop();
  host = undefined;
  vi.restoreAllMocks();
  localStorage.clear();
  sessionStorage.clear();
});

const listQuery = "SELECT * FROM pages ORDER BY sort_order ASC, updated_at DESC";
const getPageQuery = "SELECT * FROM pages WHERE id = $1";

function admitSession() {
  sessionStorage.setItem("papyra:authSession", "1");
}

const mountApp = () => mountStrict(<App />);

// Answers still on their way (a second load of the same page) land inside act.
const settleMs = 5;

const titleInput = () => document.querySelector<HTMLInputElement>(".page-title-input");
const backButton = () => document.querySelector<HTMLButtonElement>(".page-back-btn");
const lastPageId = () => localStorage.getItem("papyra:lastPageId");

async function pressKey(init: KeyboardEventInit): Promise<KeyboardEvent> {
  const event = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init });
  await act(async () => document.body.dispatchEvent(event));
  return event;
}

/** Ctrl+N, then waits until the new page is the one shown. */
async function createPageWithShortcut(): Promise<string> {
  const before = lastPageId();
  await pressKey({ key: "n", ctrlKey: true });
  await waitFor(() => lastPageId() !== before && titleInput()?.value === "无标题", "the new page", settleMs);
  return lastPageId() ?? "";
}

async function clickBack(expectedPageId: string) {
  await act(async () => backButton()?.click());
  await waitFor(() => lastPageId() === expectedPageId, `page ${expectedPageId}`, settleMs);
}

async function typeTitle(text: string) {
  const input = titleInput();
  if (input === null) throw new Error("no title input");
  await typeText(input, text);
}

async function titleOf(id: string): Promise<string | undefined> {
  const [row] = await sqlSelect<{ title: string }>("SELECT title FROM pages WHERE id = $1", [id]);
  return row?.title;
}

const isPageLoad = (call: HostCall, id: string) => {
  const args = call.args as { query?: unknown; values?: unknown[] } | undefined;
  return args?.query === getPageQuery && args.values?.[0] === id;
};

describe("start-up", () => {
  it("runs once under strict mode: one welcome page, opened and remembered", async () => {
    admitSession();
    const calls = watchHostCalls();
    await mountApp();
    await waitFor(() => titleInput()?.value === "欢迎使用 Papyra", "the welcome page", settleMs);

    const pages = await sqlSelect<{ id: string }>("SELECT id FROM pages");
    expect(pages).toHaveLength(1);
    expect(lastPageId()).toBe(pages[0]?.id);
    // The welcome check lists the pages once and the start-up reloads them
    // once; the sidebar's search of the empty text may add one more listing.
    expect(statements(calls).filter((query) => query === listQuery).length).toBeOneOf([2, 3]);
    expect(document.querySelector(".page-meta")?.textContent).toBe("刚刚编辑");
    expect(document.querySelector(".page-icon-btn")?.textContent).toBe("📚");
    expect(backButton()?.disabled).toBe(true);
  });

  it("waits behind the login screen and starts once after the account is made", async () => {
    const calls = watchHostCalls();
    await mountApp();
    await waitFor(() => document.querySelector(".login-form") !== null, "the set-up form", settleMs);
    const pressed = await pressKey({ key: "n", ctrlKey: true });
    expect(pressed.defaultPrevented).toBe(false);
    // The login screen reads no pages: the sidebar's first search waits for the session too.
    await pause(searchDelayMs + 100);
    expect(statements(calls).filter((query) => query === listQuery)).toHaveLength(0);

    const inputs = [...document.querySelectorAll<HTMLInputElement>(".login-field input")];
    await act(async () => {
      for (const [input, value] of inputs.map((input, i) => [input, i === 0 ? "莎草" : "口令1234"] as const)) {
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set?.call(input, value);
        input.dispatchEvent(new Event("input", { bubbles: true }));
      }
    });
    await act(async () => document.querySelector<HTMLFormElement>(".login-form")?.requestSubmit());
    await waitFor(() => titleInput()?.value === "欢迎使用 Papyra", "the welcome page", settleMs);

    expect(sessionStorage.getItem("papyra:authSession")).toBe("1");
    expect(await sqlSelect("SELECT id FROM pages")).toHaveLength(1);
    expect(statements(calls).filter((query) => query === listQuery).length).toBeOneOf([2, 3]);
  });

  it("opens the stored last page when it still exists, else the most recently updated one", async () => {
    await seedPages([page("older", { title: "旧页", updated_at: 1000 }), page("newer", { title: "新页", updated_at: 2000 })]);
    admitSession();
    localStorage.setItem("papyra:lastPageId", "gone");
    await mountApp();
    await waitFor(() => titleInput()?.value === "新页", "the most recent page", settleMs);
    await unmountAll();

    localStorage.setItem("papyra:lastPageId", "older");
    await mountApp();
    await waitFor(() => titleInput()?.value === "旧页", "the last page", settleMs);
  });

  it("lists the pages once for the welcome check, the start-up and the sidebar's first search", async () => {
    await seedPages([page("only", { title: "唯一页" })]);
    admitSession();
    // A slow listing, as with many pages: the later askers come while it is on its way.
    const calls = watchHostCalls(async (call, forward) => {
      if (statements([call])[0] === listQuery) await new Promise((resolve) => setTimeout(resolve, 400));
      return forward();
    });
    await mountApp();
    await waitFor(() => titleInput()?.value === "唯一页", "the page", settleMs);
    await waitFor(() => document.querySelectorAll(".page-tree-row").length > 0, "the tree", settleMs);
    expect(statements(calls).filter((query) => query === listQuery)).toHaveLength(1);
  });

  it("shows the start-up failure instead of the interface", async () => {
    admitSession();
    watchHostCalls((call, forward) =>
      statements([call])[0] === listQuery ? Promise.reject("no such table: pages") : forward(),
    );
    await mountApp();
    await waitFor(() => document.querySelector(".error-shell") !== null, "the fatal error shell", settleMs);
    expect([...document.querySelectorAll(".error-shell p")].map((p) => p.textContent)).toEqual([
      "no such table: pages",
      "若权限或数据库报错，请完全退出后重新运行",
    ]);
  });
});

describe("shortcuts", () => {
  it("Ctrl or Cmd + N creates and opens a top-level page, with Shift and on key repeat too", async () => {
    admitSession();
    await mountApp();
    await waitFor(() => titleInput() !== null, "the welcome page", settleMs);

    const chords: KeyboardEventInit[] = [
      { key: "n", ctrlKey: true },
      { key: "N", ctrlKey: true, shiftKey: true },
      { key: "n", metaKey: true, repeat: true },
    ];
    for (const chord of chords) {
      const before = lastPageId();
      const event = await pressKey(chord);
      expect(event.defaultPrevented).toBe(true);
      await waitFor(() => lastPageId() !== before && titleInput()?.value === "无标题", "the new page", settleMs);
    }
    const rows = await sqlSelect<{ id: string; parent_id: string | null }>(
      "SELECT id, parent_id FROM pages ORDER BY sort_order",
    );
    expect(rows).toHaveLength(4);
    expect(rows.every((row) => row.parent_id === null)).toBe(true);
    expect(rows[3]?.id).toBe(lastPageId());

    expect((await pressKey({ key: "n" })).defaultPrevented).toBe(false);
  });

  it("Ctrl or Cmd + K focuses the sidebar search", async () => {
    admitSession();
    await mountApp();
    await waitFor(() => titleInput() !== null, "the welcome page", settleMs);
    const search = document.querySelector<HTMLInputElement>(".sidebar-search");
    expect(search).not.toBeNull();
    expect((await pressKey({ key: "k", ctrlKey: true })).defaultPrevented).toBe(true);
    expect(document.activeElement).toBe(search);

    search?.blur();
    await pressKey({ key: "K", metaKey: true });
    expect(document.activeElement).toBe(search);
  });
});

describe("back history", () => {
  it("keeps the newest 80 steps", async () => {
    admitSession();
    await mountApp();
    await waitFor(() => titleInput() !== null, "the welcome page", settleMs);
    const created: string[] = [];
    for (let i = 0; i < 81; i++) created.push(await createPageWithShortcut());

    // 81 pages opened after the welcome page: the step back to it fell off.
    for (let i = 79; i >= 0; i--) await clickBack(created[i] ?? "");
    expect(backButton()?.disabled).toBe(true);
    await act(async () => backButton()?.click());
    expect(lastPageId()).toBe(created[0]);
    // 161 page changes, each mounting a page editor.
  }, 90_000);

  it("skips pages deleted since, and disables Back when nothing usable is left", async () => {
    admitSession();
    await mountApp();
    await waitFor(() => titleInput() !== null, "the welcome page", settleMs);
    const welcome = lastPageId() ?? "";
    const a = await createPageWithShortcut();
    const b = await createPageWithShortcut();
    const c = await createPageWithShortcut();
    await act(async () => {
      await deletePageTree(b);
    });
    // The next page reloads the list, which no longer holds b.
    await createPageWithShortcut();

    await clickBack(c);
    await clickBack(a);
    expect(backButton()?.disabled).toBe(false);
    await clickBack(welcome);
    expect(backButton()?.disabled).toBe(true);
  });
});

describe("the title input and the active page", () => {
  it("applies a late load only to its own page and saves the title to the page shown", async () => {
    await seedPages([page("a", { title: "甲", updated_at: 5000 })]);
    admitSession();
    let holdLoadOfA = false;
    let releaseA: () => void = () => {};
    watchHostCalls((call, forward) => {
      if (!holdLoadOfA || !isPageLoad(call, "a")) return forward();
      return new Promise((resolve, reject) => {
        releaseA = () => forward().then(resolve, reject);
      });
    });
    await mountApp();
    await waitFor(() => titleInput()?.value === "甲", "page a", settleMs);
    const shownPage = await createPageWithShortcut();

    // Back to a, whose record is slow to come: the input still shows the new page.
    holdLoadOfA = true;
    await act(async () => backButton()?.click());
    await waitFor(() => lastPageId() === "a", "a made active", settleMs);
    expect(titleInput()?.value).toBe("无标题");
    await typeTitle("新标题");

    // On to another page before a's record arrives; then it arrives.
    const latest = await createPageWithShortcut();
    await act(async () => releaseA());
    await pause(50);

    expect(lastPageId()).toBe(latest);
    expect(titleInput()?.value).toBe("无标题");
    expect(await titleOf("a")).toBe("甲");
    expect(await titleOf(shownPage)).toBe("新标题");
  });

  it.each([
    ["Ctrl+N", () => pressKey({ key: "n", ctrlKey: true })],
    ["新建页面", async () => act(async () => document.querySelector<HTMLButtonElement>(".sidebar .primary-btn.sm")?.click())],
    ["a row's +", async () => act(async () => document.querySelector<HTMLButtonElement>('button[title="子页面"]')?.click())],
  ])("a page made with %s opens with its title focused and selected, so typing replaces it", async (_way, make) => {
    admitSession();
    await mountApp();
    await waitFor(() => titleInput()?.value === "欢迎使用 Papyra", "the welcome page", settleMs);
    const before = lastPageId();
    await make();
    await waitFor(() => lastPageId() !== before && titleInput()?.value === "无标题", "the new page", settleMs);
    const input = titleInput()!;
    expect(document.activeElement).toBe(input);
    expect([input.selectionStart, input.selectionEnd]).toEqual([0, "无标题".length]);
  });

  it("shows no page when the active page's load fails, rather than the page before", async () => {
    await seedPages([page("a", { title: "甲", updated_at: 5000 })]);
    admitSession();
    let failLoadOfA = false;
    watchHostCalls((call, forward) =>
      failLoadOfA && isPageLoad(call, "a") ? Promise.reject("database is locked") : forward(),
    );
    await mountApp();
    await waitFor(() => titleInput()?.value === "甲", "page a", settleMs);
    await createPageWithShortcut();

    failLoadOfA = true;
    await act(async () => backButton()?.click());
    await waitFor(() => titleInput() === null, "the page area to empty", settleMs);
    expect(document.querySelector(".main-empty")?.textContent).toBe("选择或新建一个页面");
  });

  it("saves a typed title 350 ms after the last keystroke, or at once when the page changes", async () => {
    admitSession();
    const calls = watchHostCalls();
    await mountApp();
    await waitFor(() => titleInput() !== null, "the welcome page", settleMs);
    const welcome = lastPageId() ?? "";
    const titleSaves = () => statements(calls).filter((query) => query.startsWith("UPDATE pages SET title")).length;

    await typeTitle("我");
    await typeTitle("我的笔记");
    expect(titleInput()?.value).toBe("我的笔记");
    expect(await titleOf(welcome)).toBe("欢迎使用 Papyra");
    await pause(450);
    expect(await titleOf(welcome)).toBe("我的笔记");
    expect(titleSaves()).toBe(1);

    const page = await createPageWithShortcut();
    await typeTitle("第二页 ");
    await createPageWithShortcut();
    expect(await titleOf(page)).toBe("第二页 ");
  });
});

describe("panels", () => {
  it("shows the stored panels and stores each toggle", async () => {
    admitSession();
    localStorage.setItem("papyra:sidebarOpen", "0");
    localStorage.setItem("papyra:outlineOpen", "true");
    await mountApp();
    await waitFor(() => titleInput() !== null, "the welcome page", settleMs);
    const [sidebarButton, outlineButton] = [...document.querySelectorAll<HTMLButtonElement>(".app-bottom-bar-btn")];

    expect(document.querySelector(".sidebar")).toBeNull();
    expect(document.querySelector(".page-outline")).not.toBeNull();
    expect([sidebarButton?.getAttribute("aria-pressed"), sidebarButton?.title]).toEqual(["false", "显示页面列表"]);
    expect([outlineButton?.getAttribute("aria-pressed"), outlineButton?.title]).toEqual(["true", "隐藏大纲"]);

    await act(async () => sidebarButton?.click());
    await act(async () => outlineButton?.click());
    expect(document.querySelector(".sidebar")).not.toBeNull();
    expect(document.querySelector(".page-outline")).toBeNull();
    expect([localStorage.getItem("papyra:sidebarOpen"), localStorage.getItem("papyra:outlineOpen")]).toEqual(["1", "0"]);
  });

  it("shows both panels when storage fails, and toggles them all the same", async () => {
    admitSession();
    // As a web view with storage switched off: reaching local storage at all throws.
    vi.spyOn(window, "localStorage", "get").mockImplementation(() => {
      throw new DOMException("The operation is insecure.", "SecurityError");
    });
    await mountApp();
    await waitFor(() => titleInput() !== null, "the welcome page", settleMs);
    expect(document.querySelector(".sidebar")).not.toBeNull();
    expect(document.querySelector(".page-outline")).not.toBeNull();

    await act(async () => document.querySelector<HTMLButtonElement>(".app-bottom-bar-btn")?.click());
    expect(document.querySelector(".sidebar")).toBeNull();
  });
});

describe("update check", () => {
  /** Restarts the host with the update server offering `manifest`. */
  async function offerUpdate(manifest: object): Promise<() => Promise<void>> {
    vi.spyOn(console, "warn").mockImplementation(() => {});
    const server = await startUpdateServer({ "/papyra.json": answer(JSON.stringify(manifest)) });
    await host?.stop();
    host = await startHeadlessHost({ updateManifestUrl: server.url("/papyra.json") });
    return server.close;
  }

  it("puts a forced update in place of the whole layout, with the shortcuts still listening", async () => {
    const closeServer = await offerUpdate({ version: "0.3.0", url: "http://127.0.0.1/a.exe", upgrade: "force" });
    admitSession();
    await mountApp();
    await waitFor(() => document.querySelector(".update-panel") !== null, "the update dialog", settleMs);
    expect(document.querySelector("body > div > .app-shell > .update-overlay > .update-panel")).not.toBeNull();
    expect(document.querySelector(".app-shell")?.childElementCount).toBe(1);
    expect(document.querySelector(".app-body, .sidebar, .page-title-input, .app-bottom-bar")).toBeNull();
    expect((await pressKey({ key: "n", ctrlKey: true })).defaultPrevented).toBe(true);
    await closeServer();
  });

  it("shows an optional update over the main layout until it is skipped", async () => {
    const closeServer = await offerUpdate({ version: "0.3.0", url: "http://127.0.0.1/a.exe" });
    admitSession();
    await mountApp();
    await waitFor(() => document.querySelector(".update-panel") !== null, "the update dialog", settleMs);
    await waitFor(() => titleInput()?.value === "欢迎使用 Papyra", "the welcome page", settleMs);
    expect(document.querySelector(".app-shell")?.lastElementChild?.classList.contains("update-overlay")).toBe(true);

    await act(async () => document.querySelector<HTMLButtonElement>(".update-panel .ghost-btn")?.click());
    expect(document.querySelector(".update-panel")).toBeNull();
    expect(localStorage.getItem("papyra:skippedUpdateVersion")).toBe("0.3.0");
    await closeServer();
  });
});
