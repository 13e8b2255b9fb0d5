import type { Editor, JSONContent } from "@tiptap/core";
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { insertBlockItems } from "./insertBlockItems";
import { insertMenuPosition } from "./insertMenuPosition";
import { mountWithMenus, settle, type MountedEditor } from "../testing/menuEditor";
import { placeCursorAtEnd, pressKey, typeText } from "../testing/pageEditorHarness";

let mounted: MountedEditor | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
  vi.restoreAllMocks();
});

const paragraph = (text?: string): JSONContent => ({ type: "paragraph", ...(text ? { content: [{ type: "text", text }] } : {}) });
const doc = (...content: JSONContent[]): JSONContent => ({ type: "doc", content });

async function open(content: JSONContent = doc(paragraph())): Promise<Editor> {
  mounted = await mountWithMenus(content);
  return mounted.editor;
}

const menu = () => document.querySelector(".block-insert-menu-host > .slash-menu");
const labels = () => [...document.querySelectorAll(".slash-menu-item .slash-menu-label")].map((label) => label.textContent);
const highlighted = () => document.querySelector(".slash-menu-item.active .slash-menu-label")?.textContent ?? null;
const trigger = () => document.querySelector<HTMLButtonElement>("button.block-insert-trigger");

async function type(editor: Editor, text: string) {
  await act(async () => typeText(editor, text));
}
async function press(editor: Editor, key: string) {
  let taken = false;
  await act(async () => {
    taken = pressKey(editor, key);
  });
  return taken;
}

const allTitles = insertBlockItems.map((item) => item.title);
const codeTitles = allTitles.filter((title) => title.startsWith("代码"));

describe("insert-block menu from '/'", () => {
  it.each([
    { typed: "/", keys: [], shown: allTitles, active: "正文" },
    { typed: "/代码", keys: [], shown: codeTitles, active: "代码块" },
    { typed: "/H1 ", keys: [], shown: null, active: null },
    { typed: "/h1", keys: [], shown: ["标题 1"], active: "标题 1" },
    { typed: "/sh", keys: [], shown: ["代码 · Bash"], active: "代码 · Bash" },
    { typed: "/文件", keys: [], shown: ["附件"], active: "附件" },
    { typed: "a/wiki", keys: [], shown: ["页面链接"], active: "页面链接" },
    { typed: "a/wiki ", keys: [], shown: null, active: null },
    { typed: "/", keys: ["ArrowUp"], shown: allTitles, active: "分割线" },
    { typed: "/", keys: ["ArrowUp", "ArrowDown"], shown: allTitles, active: "正文" },
    { typed: "/", keys: ["ArrowDown", "ArrowDown"], shown: allTitles, active: "标题 2" },
    { typed: "/代码", keys: ["ArrowDown", "ArrowDown"], shown: codeTitles, active: "代码 · TypeScript" },
    { typed: "/", keys: ["ArrowDown", "Escape"], shown: null, active: null },
    { typed: "/code//", keys: [], shown: allTitles, active: "正文" },
  ])("$typed then $keys", async ({ typed, keys, shown, active }) => {
    const editor = await open();
    await type(editor, typed);
    for (const key of keys) await press(editor, key);
    expect(shown === null ? null : labels()).toEqual(shown);
    expect(menu() === null).toBe(shown === null);
    expect(highlighted()).toBe(active);
    // Whatever the menu did, what was typed is still there.
    expect(editor.getText()).toBe(typed);
  });

  it("keeps Enter from the editor when nothing matches", async () => {
    const editor = await open();
    await type(editor, "/zzz");
    expect(document.querySelector(".slash-menu > .slash-menu-empty")?.textContent).toBe("无匹配块类型");
    expect(await press(editor, "Enter")).toBe(true);
    expect(editor.getJSON()).toEqual(doc(paragraph("/zzz")));
  });

  it("opens nothing in a code block or a toggle block's title", async () => {
    const editor = await open(
      doc(
        { type: "codeBlock", attrs: { language: "plaintext" }, content: [{ type: "text", text: "x" }] },
        {
          type: "details",
          content: [
            { type: "detailsSummary", content: [{ type: "text", text: "标题" }] },
            { type: "detailsContent", content: [paragraph("内容")] },
          ],
        },
      ),
    );
    for (const block of ["codeBlock", "detailsSummary"]) {
      await act(async () => placeCursorAtEnd(editor, (type) => type === block));
      await type(editor, "/");
      expect(menu()).toBeNull();
      expect(trigger()).toBeNull();
    }
    await act(async () => placeCursorAtEnd(editor, (_type, text) => text === "内容"));
    await type(editor, "/");
    expect(menu()).not.toBeNull();
  });

  it("closes on a press outside the menu and keeps it on a press inside", async () => {
    const editor = await open();
    await type(editor, "/");
    await act(async () => menu()!.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true })));
    expect(menu()).not.toBeNull();
    await act(async () => document.body.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true })));
    expect(menu()).toBeNull();
    expect(editor.getText()).toBe("/");
  });
});

describe("running an entry", () => {
  async function choose(editor: Editor, query: string, title: string) {
    await type(editor, `/${query}`);
    const item = [...document.querySelectorAll<HTMLButtonElement>(".slash-menu-item")].find(
      (button) => button.querySelector(".slash-menu-label")?.textContent === title,
    );
    await act(async () => item!.click());
    await settle();
  }

  it("turns the line into a heading, removing only the '/' and its query", async () => {
    const editor = await open(doc(paragraph("some words")));
    await type(editor, " /h2");
    expect(await press(editor, "Enter")).toBe(true);
    expect(editor.getJSON()).toEqual(
      doc({ type: "heading", attrs: { level: 2 }, content: [{ type: "text", text: "some words " }] }, paragraph()),
    );
    expect(menu()).toBeNull();
  });

  it("makes a Python code block followed by a paragraph from an empty last line", async () => {
    const editor = await open();
    await choose(editor, "py", "代码 · Python");
    expect(editor.getJSON().content).toEqual([{ type: "codeBlock", attrs: { language: "python" } }, paragraph()]);
    expect(editor.state.selection.$from.parent.type.name).toBe("codeBlock");
  });

  it("inserts a closed toggle block in place of the empty line", async () => {
    const editor = await open();
    await choose(editor, "toggle", "折叠块");
    expect(editor.getJSON().content?.[0]).toEqual({
      type: "details",
      attrs: { open: false },
      content: [
        { type: "detailsSummary", content: [{ type: "text", text: "折叠标题" }] },
        { type: "detailsContent", content: [paragraph("点击展开后编辑内容…")] },
      ],
    });
  });

  it("writes '[[' for a page link, which opens the page list", async () => {
    const editor = await open(doc(paragraph("见")));
    await choose(editor, "链接", "页面链接");
    expect(editor.getText()).toBe("见[[");
    expect(document.querySelector(".slash-menu > .slash-menu-empty")?.textContent).toBe("没有可链接的页面");
  });

  it("toggles a heading back to a paragraph and a list off again", async () => {
    const editor = await open(doc({ type: "heading", attrs: { level: 1 }, content: [{ type: "text", text: "T" }] }));
    await choose(editor, "h1", "标题 1");
    // The heading was last, so an empty line was added after it.
    expect(editor.getJSON()).toEqual(doc(paragraph("T"), paragraph()));
    await act(async () => editor.commands.setTextSelection(2));
    await choose(editor, "bullet", "无序列表");
    await choose(editor, "bullet", "无序列表");
    expect(editor.getJSON()).toEqual(doc(paragraph("T"), paragraph()));
  });
});

describe("the '+' beside the block", () => {
  it("stands 30 px left of the block start and opens an empty menu that turns the whole line into a list", async () => {
    const editor = await open(doc(paragraph("一行字")));
    vi.spyOn(editor.view, "coordsAtPos").mockImplementation((position) => ({ top: 100, bottom: 120, left: 50 + position, right: 50 + position }));
    await act(async () => editor.commands.setTextSelection(3));
    expect([trigger()!.style.top, trigger()!.style.left, trigger()!.title, trigger()!.textContent]).toEqual(["100px", "21px", "插入块", "+"]);
    expect(trigger()!.getAttribute("aria-expanded")).toBe("false");
    await act(async () => trigger()!.click());
    expect(labels()).toEqual(allTitles);
    expect(trigger()!.className).toBe("block-insert-trigger active");
    expect(document.querySelector<HTMLElement>(".block-insert-menu-host")!.style.top).toBe("124px");
    const ordered = [...document.querySelectorAll<HTMLButtonElement>(".slash-menu-item")][5]!;
    await act(async () => ordered.click());
    expect(editor.getJSON()).toEqual(
      doc({ type: "orderedList", attrs: { start: 1, type: null }, content: [{ type: "listItem", content: [paragraph("一行字")] }] }, paragraph()),
    );
  });

  it("closes on a second click, and on typing that is no '/' command", async () => {
    const editor = await open(doc(paragraph("字")));
    await act(async () => trigger()!.click());
    await act(async () => trigger()!.click());
    expect(menu()).toBeNull();
    await act(async () => trigger()!.click());
    await type(editor, "x");
    expect(menu()).toBeNull();
    expect(editor.getText()).toBe("字x");
  });

  it("is hidden while the editor has no focus", async () => {
    const editor = await open();
    expect(trigger()).not.toBeNull();
    await act(async () => editor.commands.blur());
    expect(trigger()).toBeNull();
  });
});

describe("insertMenuPosition", () => {
  it.each([
    { caret: { top: 100, bottom: 120, left: 40 }, placed: { top: 124, left: 40 }, why: "room below" },
    { caret: { top: 500, bottom: 520, left: 5 }, placed: { top: 176, left: 12 }, why: "little room below, more above" },
    { caret: { top: 414, bottom: 434, left: 900 }, placed: { top: 436, left: 744 }, why: "under, pushed up to stay inside" },
    { caret: { top: 200, bottom: 220, left: 0 }, placed: { top: 224, left: 12 }, why: "more room below than above" },
  ])("$why", async ({ caret, placed }) => {
    const editor = await open();
    vi.stubGlobal("innerWidth", 1024);
    vi.stubGlobal("innerHeight", 768);
    vi.spyOn(editor.view, "coordsAtPos").mockReturnValue({ ...caret, right: caret.left });
    expect(insertMenuPosition(editor, 1)).toEqual(placed);
    vi.unstubAllGlobals();
  });

  it("gives no place when the view cannot measure the position", async () => {
    const editor = await open();
    vi.spyOn(editor.view, "coordsAtPos").mockImplementation(() => {
      throw new Error("detached");
    });
    expect(insertMenuPosition(editor, 1)).toBeNull();
  });
});
