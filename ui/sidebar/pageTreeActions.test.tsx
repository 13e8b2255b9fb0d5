// Creating and deleting pages from the sidebar over the real host, with the
// confirmation answered through the host's dialog service, and what the tree
// shows when a change fails part-way.
import { afterEach, describe, expect, it, vi } from "vitest";
import { listPages } from "../store";
import { page, seedPages, statements, tableRows, watchHostCalls, type HostCall } from "../store/testing/pageTable";
import { startHeadlessHost, type DialogAnswer, type HeadlessHost } from "../test/headlessHost";
import { deleteConfirmationMessage } from "./deleteConfirmation";
import { click, element, waitFor } from "../test/drivers";
import { activePageId, mountHarnessSettled, rowOf, shownTree, uncaught, unmountHarness } from "../test/SidebarHarness";

let host: HeadlessHost | undefined;

afterEach(async () => {
  await unmountHarness();
  vi.restoreAllMocks();
  await host?.stop();
  host = undefined;
});

// a ─ a1 ─ a11      b
//   └ a2
const seeded = [
  page("a", { sort_order: 0 }),
  page("a1", { parent_id: "a", sort_order: 0 }),
  page("a11", { parent_id: "a1", sort_order: 0 }),
  page("a2", { parent_id: "a", sort_order: 1 }),
  page("b", { sort_order: 1, title: "  " }),
];

async function mountOn(dialogAnswers: DialogAnswer[] = [], pages = seeded) {
  host = await startHeadlessHost({ dialogAnswers });
  await seedPages(pages);
  await mountHarnessSettled();
  await waitFor(() => shownTree().length > 0, "the tree");
}

const dialogsAsked = (calls: readonly HostCall[]) =>
  calls.filter((call) => call.cmd === "plugin:dialog|message").map((call) => call.args);

async function openPage(title: string) {
  await click(element(".page-tree-label", rowOf(title)));
  await waitFor(() => activePageId() === title, `page ${title}`);
}

const deleteButton = (title: string) => element(".icon-btn.danger", rowOf(title));
const ids = async () => (await tableRows()).map((row) => row.id);

describe("the deletion message", () => {
  it.each([
    { id: "a", message: "确定删除「a」？\n其下 3 个子页面将一并删除。\n此操作不可撤销。" },
    { id: "a11", message: "确定删除「a11」？\n此操作不可撤销。" },
    { id: "b", message: "确定删除「无标题」？\n此操作不可撤销。" },
    { id: "gone", message: "确定删除「无标题」？\n此操作不可撤销。" },
  ])("for $id", ({ id, message }) => {
    expect(deleteConfirmationMessage(seeded, id)).toBe(message);
  });

  it("counts through missing parents and parent cycles without looping", () => {
    const pages = [
      page("x"),
      page("x1", { parent_id: "x" }),
      page("lost", { parent_id: "nowhere" }),
      page("loop1", { parent_id: "loop2" }),
      page("loop2", { parent_id: "loop1" }),
      page("loop3", { parent_id: "loop1" }),
    ];
    expect(deleteConfirmationMessage(pages, "x")).toMatch(/其下 1 个子页面/);
    expect(deleteConfirmationMessage(pages, "loop1")).toMatch(/其下 2 个子页面/);
  });
});

describe("deleting", () => {
  it("asks first and deletes the subtree; an open page among them gives way to the first page left", async () => {
    await mountOn([{ message: "删除" }]);
    await click(element(".tree-chevron", rowOf("a")));
    await openPage("a2");
    const calls = watchHostCalls();
    await click(deleteButton("a"));
    await waitFor(() => shownTree().join() === "  @0", "the tree without a");
    expect(dialogsAsked(calls)).toEqual([
      {
        message: "确定删除「a」？\n其下 3 个子页面将一并删除。\n此操作不可撤销。",
        title: "删除页面",
        kind: "warning",
        buttons: { OkCancelCustom: ["删除", "取消"] },
      },
    ]);
    expect(await ids()).toEqual(["b"]);
    expect(activePageId()).toBe("b");
  });

  it("keeps everything when the confirmation is cancelled, and leaves a surviving open page open", async () => {
    await mountOn([{ message: "取消" }, { message: "删除" }]);
    await openPage("a");
    const calls = watchHostCalls();
    await click(deleteButton("  "));
    await waitFor(() => dialogsAsked(calls).length === 1, "the question");
    const asked = performance.now();
    await waitFor(() => performance.now() > asked + 100, "time for a deletion");
    expect(statements(calls)).toEqual([]);
    expect(await ids()).toEqual(["a", "a1", "a11", "a2", "b"]);

    await click(deleteButton("  "));
    await waitFor(() => !shownTree().includes("  @0"), "the tree without b");
    expect(activePageId()).toBe("a");
  });

  it("of the last page leaves no page open", async () => {
    await mountOn([{ message: "删除" }], [page("only")]);
    await openPage("only");
    await click(deleteButton("only"));
    await waitFor(() => document.querySelector(".sidebar-empty") !== null, "the empty tree");
    expect(element(".sidebar-empty").textContent).toBe("暂无页面，点击上方新建");
    expect(activePageId()).toBe("");
  });

  it("that stops part-way shows what is left and moves off an open page that went", async () => {
    await mountOn([{ message: "删除" }]);
    await click(element(".tree-chevron", rowOf("a")));
    await openPage("a1");
    watchHostCalls(async (call, forward) => {
      const args = call.args as { query?: string; values?: unknown[] };
      // Children go before their parent, so a11 and a1 are gone when a2 fails.
      if (args.query === "DELETE FROM pages WHERE id = $1" && args.values?.[0] === "a2") throw "磁盘已满";
      return forward();
    });
    await click(deleteButton("a"));
    await waitFor(() => uncaught.length === 1, "the failure");
    expect(uncaught).toEqual(["磁盘已满"]);
    expect(await ids()).toEqual(["a", "a2", "b"]);
    expect(shownTree()).toEqual(["a@0", "a2@1", "  @0"]);
    expect(activePageId()).toBe((await listPages())[0]?.id);
  });
});

describe("creating", () => {
  it("a child opens it without expanding a collapsed parent", async () => {
    await mountOn();
    await click(element(".icon-btn", rowOf("a")));
    await waitFor(() => activePageId() !== "", "the new page");
    const created = (await listPages()).find((candidate) => candidate.id === activePageId());
    expect(created).toMatchObject({ parent_id: "a", sort_order: 2, title: "无标题" });
    expect(shownTree()).toEqual(["a@0", "  @0"]);
  });

  it("marks the collapsed row that hides the open page, and scrolls the row standing for it into view", async () => {
    await mountOn();
    const scrolled: string[] = [];
    vi.spyOn(Element.prototype, "scrollIntoView").mockImplementation(function (this: Element) {
      scrolled.push(this.querySelector(".page-tree-title")?.textContent ?? "");
    });
    const marked = () =>
      [...document.querySelectorAll(".page-tree-row.active, .page-tree-row.holds-active")].map(
        (row) => `${row.querySelector(".page-tree-title")?.textContent}:${row.classList.contains("active") ? "active" : "holds"}`,
      );
    const chevron = (title: string) => click(element(".tree-chevron", rowOf(title)));

    await chevron("a");
    await click(element(".icon-btn", rowOf("a1")));
    await waitFor(() => activePageId() !== "", "the new page");
    // a1 had a child already, so it started collapsed and stays so.
    expect(shownTree()).toEqual(["a@0", "a1@1", "a2@1", "  @0"]);
    expect(marked()).toEqual(["a1:holds"]);
    expect(scrolled).toEqual(["a1"]);

    await chevron("a");
    expect(marked()).toEqual(["a:holds"]);
    await chevron("a");
    await chevron("a1");
    expect(marked()).toEqual(["无标题:active"]);
    // Opening rows scrolls nothing; only a change of the open page does.
    expect(scrolled).toEqual(["a1"]);
    await openPage("a2");
    expect(marked()).toEqual(["a2:active"]);
    expect(scrolled).toEqual(["a1", "a2"]);
  });

  it("whose answer is lost shows the page the database did store", async () => {
    await mountOn();
    const calls = watchHostCalls(async (call, forward) => {
      const [query] = statements([call]);
      if (!query?.startsWith("INSERT")) return forward();
      await forward();
      throw "连接中断";
    });
    await click(element(".primary-btn.sm"));
    await waitFor(() => shownTree().length === 3, "the stored page");
    expect(uncaught).toEqual(["连接中断"]);
    expect(shownTree().at(-1)).toBe("无标题@0");
    expect(statements(calls).at(-1)).toBe("SELECT * FROM pages ORDER BY sort_order ASC, updated_at DESC");
    expect(activePageId()).toBe("");
  });
});
