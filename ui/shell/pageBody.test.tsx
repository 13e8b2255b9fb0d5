// The open page's body inside the root, against the real host: the saves
// with the automatic title, a page left within the save delay, duplicating
// a page and setting its icon.
import type { Editor, JSONContent } from "@tiptap/core";
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { pageIconPalette } from "../editor";
import { page, seedPages, sqlSelect } from "../store/testing/pageTable";
import { placeCursorAtEnd, typeText as typeEditorText } from "../editor/testing/pageEditorHarness";
import { click, element, mountStrict, pause, typeText, unmountAll, waitFor } from "../test/drivers";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { App } from "./App";

let host: HeadlessHost | undefined;
beforeEach(async () => {
  host = await startHeadlessHost();
});
afterEach(async () => {
  await unmountAll();
  await host?.stop();
  host = undefined;
  localStorage.clear();
  sessionStorage.clear();
});

const text = (value: string): JSONContent => ({ type: "text", text: value });
const paragraph = (value = ""): JSONContent => ({ type: "paragraph", ...(value ? { content: [text(value)] } : {}) });
const heading = (level: number, value: string): JSONContent => ({ type: "heading", attrs: { level }, ...(value ? { content: [text(value)] } : {}) });
const bulletList: JSONContent = { type: "bulletList", content: [{ type: "listItem", content: [paragraph("item")] }] };
const body = (...blocks: JSONContent[]) => JSON.stringify({ type: "doc", content: blocks });

const titleInput = () => element<HTMLInputElement>(".page-title-input");
const editor = () => (element(".note-editor-prose") as HTMLElement & { editor: Editor }).editor;

async function stored(id: string) {
  const [row] = await sqlSelect<{ title: string; content: string; icon: string | null }>(
    "SELECT title, content, icon FROM pages WHERE id = $1",
    [id],
  );
  return row;
}

/** Starts the root on the given pages, with the first one open. */
async function openApp(...pages: ReturnType<typeof page>[]) {
  await seedPages(pages);
  sessionStorage.setItem("papyra:authSession", "1");
  localStorage.setItem("papyra:lastPageId", pages[0]!.id);
  await mountStrict(<App />);
  await waitFor(() => document.querySelector(".note-editor-prose") !== null, "the editor");
}

/** An edit of the body as the editor makes it, one change. */
async function editBody(...blocks: JSONContent[]) {
  await act(async () => editor().commands.setContent({ type: "doc", content: blocks }));
}

async function openFromTree(title: string) {
  const row = [...document.querySelectorAll(".page-tree-label")].find((label) => label.textContent?.includes(title));
  if (row === undefined) throw new Error(`no tree row ${title}`);
  await click(row);
  await waitFor(() => titleInput().value === title, `page ${title}`, 5);
}

const saveDelay = () => pause(550);

describe("the automatic title", () => {
  it.each([
    ["a level-1 heading after paragraphs names an untitled page", "无标题", [paragraph(), paragraph("intro"), heading(1, "  Plan  ")], "Plan"],
    ["a level-1 heading does not rename a titled page", "旧标题", [heading(1, "Plan")], "旧标题"],
    ["a level-2 heading first leaves the title", "", [heading(2, "Sub"), heading(1, "Later")], ""],
    ["a list first leaves the title", "", [bulletList, heading(1, "Later")], ""],
    ["an empty level-1 heading leaves the title", "", [heading(1, "")], ""],
  ])("%s", async (_name, before, blocks, title) => {
    await openApp(page("p1", { title: before }));
    await editBody(...blocks);
    await saveDelay();
    await waitFor(() => titleInput().value === title, "the title", 5);
    expect((await stored("p1"))?.title).toBe(title);
    expect((await stored("p1"))?.content).toBe(body(...blocks, ...(blocks.at(-1)?.type === "paragraph" ? [] : [paragraph()])));
  });

  it("leaves a title typed on this visit alone, and after reopening too", async () => {
    await openApp(page("p1", { title: "旧标题", sort_order: 0 }), page("p2", { title: "别的页", sort_order: 1 }));
    await typeText(titleInput(), "");
    await editBody(heading(1, "Auto"));
    await saveDelay();
    expect(titleInput().value).toBe("");
    expect((await stored("p1"))?.title).toBe("");

    await typeText(titleInput(), "Mine");
    await openFromTree("别的页");
    await openFromTree("Mine");
    await editBody(heading(1, "Auto"), paragraph("again"));
    await saveDelay();
    expect(titleInput().value).toBe("Mine");
    expect((await stored("p1"))?.title).toBe("Mine");
  });

  it("follows the heading it came from, and never renames a title chosen by hand or a copy, also after reopening", async () => {
    const chapter = body(heading(1, "第一章 开端"), paragraph("正文"));
    await openApp(
      page("p1", { title: "第一章 开端", content: chapter, sort_order: 0 }),
      page("p2", { title: "读书笔记", content: chapter, sort_order: 1 }),
    );
    const typeInHeading = async (typed: string) => {
      await act(async () => {
        placeCursorAtEnd(editor(), (type) => type === "heading");
        typeEditorText(editor(), typed);
      });
      await saveDelay();
    };

    // The title is still the heading's text: it follows the heading.
    await typeInHeading("篇");
    await waitFor(() => titleInput().value === "第一章 开端篇", "the followed title", 5);
    expect((await stored("p1"))?.title).toBe("第一章 开端篇");

    // A page named by hand, opened again: typing in its heading leaves the name.
    await openFromTree("读书笔记");
    await typeInHeading("!");
    expect(titleInput().value).toBe("读书笔记");
    expect((await stored("p2"))).toMatchObject({ title: "读书笔记", content: body(heading(1, "第一章 开端!"), paragraph("正文")) });

    // A copy keeps its " 副本" while its heading is edited.
    await openFromTree("第一章 开端篇");
    await click([...document.querySelectorAll("button")].find((button) => button.textContent === "复制页面")!);
    await waitFor(() => titleInput().value === "第一章 开端篇 副本", "the copy", 5);
    await typeInHeading("?");
    expect(titleInput().value).toBe("第一章 开端篇 副本");
    const [copy] = await sqlSelect<{ title: string; content: string }>("SELECT title, content FROM pages WHERE id NOT IN ('p1', 'p2')");
    expect(copy).toEqual({ title: "第一章 开端篇 副本", content: body(heading(1, "第一章 开端篇?"), paragraph("正文")) });
  });
});

it("writes a title typed without pauses at least every 2 s", async () => {
  await openApp(page("p1", { title: "" }));
  let typed = "";
  const started = performance.now();
  while (performance.now() - started < 2600) {
    typed += "题";
    await typeText(titleInput(), typed);
    await pause(200);
  }
  const saved = (await stored("p1"))?.title ?? "";
  expect(saved.length).toBeGreaterThanOrEqual(8);
  expect(saved.length).toBeLessThan(typed.length);
});

it("saves a body edit made just before opening another page to its own page, without a title", async () => {
  await openApp(page("p1", { title: "第一页", sort_order: 0 }), page("p2", { title: "第二页", sort_order: 1 }));
  await editBody(heading(1, "Quick"));
  await openFromTree("第二页");
  await pause(100);
  expect(await stored("p1")).toMatchObject({ title: "第一页", content: body(heading(1, "Quick"), paragraph()) });
  expect((await stored("p2"))?.content).toBe(page("p2").content);
  // The list was not patched: the tree still shows the old title.
  expect([...document.querySelectorAll(".page-tree-title")].map((title) => title.textContent)).toContain("第一页");
});

it("duplicates the page as last saved and opens the copy; the source keeps the unsaved edit", async () => {
  await openApp(page("p1", { title: "源页", content: body(paragraph("saved")) }));
  await editBody(paragraph("saved"), paragraph("not yet saved"));
  await click([...document.querySelectorAll("button")].find((button) => button.textContent === "复制页面")!);
  await waitFor(() => titleInput().value === "源页 副本", "the copy", 5);
  expect(editor().getText()).toBe("saved");
  const [copy] = await sqlSelect<{ content: string }>("SELECT content FROM pages WHERE id <> 'p1'");
  expect(copy?.content).toBe(body(paragraph("saved")));
  expect((await stored("p1"))?.content).toBe(body(paragraph("saved"), paragraph("not yet saved")));
});

it("sets the icon from the picker and restores the default", async () => {
  await openApp(page("p1"));
  const chosen = pageIconPalette[3]!;
  await click(element(".page-icon-btn"));
  await click([...document.querySelectorAll(".icon-picker-item")].find((item) => item.textContent === chosen)!);
  await waitFor(() => element(".page-icon-btn").textContent === chosen, "the chosen icon", 5);
  expect((await stored("p1"))?.icon).toBe(chosen);

  await click(element(".page-icon-btn"));
  await click([...document.querySelectorAll("button")].find((button) => button.textContent === "恢复默认")!);
  await waitFor(() => element(".page-icon-btn").textContent === "📄", "the default icon", 5);
  expect((await stored("p1"))?.icon).toBeNull();
});
