import type { Editor, JSONContent } from "@tiptap/core";
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Page, PageRef } from "../../store";
import { findBacklinks } from "../outline/backlinks";
import { pageLinkBridge } from "../page/pageLinkBridge";
import { mountWithMenus, settle, type MountedEditor } from "../testing/menuEditor";
import { placeCursorAtEnd, pressKey, typeText } from "../testing/pageEditorHarness";
import { isPageLinkSuggestionActive } from "./pageLinkSuggestion";

// The open page comes third; fifteen others follow it, "Page 7" with a blank title.
const pages: PageRef[] = [
  { id: "alpha-1", title: "Alpha Notes", icon: null },
  { id: "beta-2", title: "beta plan", icon: "📚" },
  { id: "open", title: "The open page", icon: null },
  ...Array.from({ length: 15 }, (_, n) => ({ id: `p${n + 3}`, title: n === 4 ? "  " : `Page ${n + 3}`, icon: null })),
];

let mounted: MountedEditor | null = null;
beforeEach(() => {
  pageLinkBridge.getPages = () => pages;
  pageLinkBridge.excludePageId = "open";
  pageLinkBridge.onNavigate = vi.fn();
});
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

const paragraph = (...content: JSONContent[]): JSONContent => ({ type: "paragraph", ...(content.length ? { content } : {}) });
const text = (value: string, marks?: JSONContent["marks"]): JSONContent => ({ type: "text", ...(marks ? { marks } : {}), text: value });
const link = (id: string, title: string) => text(title, [{ type: "pageLink", attrs: { pageId: id, label: title } }]);

async function open(content: JSONContent = { type: "doc", content: [paragraph()] }): Promise<Editor> {
  mounted = await mountWithMenus(content);
  return mounted.editor;
}
async function type(editor: Editor, typed: string) {
  await act(async () => typeText(editor, typed));
  await settle();
}
async function press(editor: Editor, key: string) {
  await act(async () => {
    pressKey(editor, key);
  });
  await settle();
}

const list = () => document.querySelector<HTMLElement>("body > .react-renderer .slash-menu");
const listed = () => [...(list()?.querySelectorAll(".slash-menu-item .slash-menu-label") ?? [])].map((label) => label.textContent);
const highlighted = () => list()?.querySelector(".slash-menu-item.active .slash-menu-label")?.textContent ?? null;

describe("the '[[' page list", () => {
  it.each([
    { typed: "[[", shown: ["Alpha Notes", "beta plan", ...pages.slice(3, 13).map((page) => page.title)] },
    { typed: "see [[BETA", shown: ["beta plan"] },
    { typed: "x[[pha-", shown: ["Alpha Notes"] },
    { typed: "[[page 1", shown: ["Page 10", "Page 11", "Page 12", "Page 13", "Page 14", "Page 15", "Page 16", "Page 17"] },
    { typed: "[[ alpha notes ", shown: ["Alpha Notes"] },
    { typed: "[[open", shown: [] },
    { typed: "[[nothing", shown: [] },
  ])("$typed lists $shown.length pages", async ({ typed, shown }) => {
    const editor = await open();
    await type(editor, typed);
    expect(isPageLinkSuggestionActive(editor)).toBe(true);
    expect(listed()).toEqual(shown);
    if (shown.length === 0) expect(list()?.querySelector(".slash-menu-empty")?.textContent).toBe("没有可链接的页面");
    else expect(list()?.querySelector(".slash-menu-title")?.textContent).toBe("链接到页面");
    expect(editor.getText()).toBe(typed);
  });

  it("moves its highlight round with the arrows and writes the chosen page as a link and a space", async () => {
    const editor = await open({ type: "doc", content: [paragraph(text("见"))] });
    await type(editor, "[[l");
    expect(listed()).toEqual(["Alpha Notes", "beta plan"]);
    await press(editor, "ArrowUp");
    expect(highlighted()).toBe("beta plan");
    await press(editor, "ArrowDown");
    await press(editor, "ArrowDown");
    expect(highlighted()).toBe("beta plan");
    await press(editor, "Enter");
    expect(editor.getJSON().content?.[0]).toEqual(paragraph(text("见"), link("beta-2", "beta plan"), text(" ")));
    expect(list()).toBeNull();
    expect(isPageLinkSuggestionActive(editor)).toBe(false);
    // Typing after the link writes plain text.
    await type(editor, "x");
    expect(editor.getJSON().content?.[0]).toEqual(paragraph(text("见"), link("beta-2", "beta plan"), text(" x")));
  });

  it("writes '无标题' for a page without a title, on a click of its row", async () => {
    const editor = await open();
    await type(editor, "[[p7");
    await act(async () => list()!.querySelector<HTMLButtonElement>(".slash-menu-item")!.click());
    expect(editor.getJSON().content?.[0]).toEqual(paragraph(link("p7", "无标题"), text(" ")));
  });

  it("ends at ']' leaving the text as typed, and comes back after Escape with the next character", async () => {
    const editor = await open();
    await type(editor, "[[Al");
    await press(editor, "Escape");
    expect(list()).toBeNull();
    await type(editor, "p");
    expect(listed()).toEqual(["Alpha Notes"]);
    await type(editor, "]");
    expect(list()).toBeNull();
    await press(editor, "Enter");
    expect(editor.getJSON().content).toEqual([paragraph(text("[[Alp]")), paragraph()]);
  });

  it.each([
    { where: "a code block", block: { type: "codeBlock", attrs: { language: "plaintext" }, content: [text("a = b")] } },
    { where: "inline code", block: paragraph(text("a = b", [{ type: "code" }])) },
  ])("opens nothing for '[[' typed in $where, so Enter stays the code's", async ({ block }) => {
    const editor = await open({ type: "doc", content: [block, paragraph()] });
    await act(async () => placeCursorAtEnd(editor, (_type, content) => content === "a = b"));
    await type(editor, "[[Al");
    expect(isPageLinkSuggestionActive(editor)).toBe(false);
    expect(list()).toBeNull();
    await press(editor, "Enter");
    expect(JSON.stringify(editor.getJSON())).not.toContain("pageLink");
    expect(editor.getText()).toContain("a = b[[Al");
  });
});

describe("page links", () => {
  function click(editor: Editor, position: number, target: Element) {
    const event = new MouseEvent("click", { bubbles: true });
    Object.defineProperty(event, "target", { value: target });
    return editor.view.someProp("handleClick", (handle) => handle(editor.view, position, event)) ?? false;
  }

  it("renders as a link span and opens its page on a click", async () => {
    const editor = await open({ type: "doc", content: [paragraph(text("去 "), link("beta-2", "beta plan"))] });
    const span = editor.view.dom.querySelector("span.page-link")!;
    expect([span.getAttribute("role"), span.getAttribute("tabindex"), span.getAttribute("data-page-id"), span.getAttribute("data-page-label")]).toEqual([
      "link",
      "0",
      "beta-2",
      "beta plan",
    ]);
    expect(click(editor, 5, span)).toBe(true);
    expect(pageLinkBridge.onNavigate).toHaveBeenCalledWith("beta-2");
    expect(click(editor, 1, editor.view.dom.querySelector("p")!)).toBe(false);
    expect(pageLinkBridge.onNavigate).toHaveBeenCalledTimes(1);
  });

  it("shows in the target's backlinks once the linking page is saved", async () => {
    const editor = await open();
    await type(editor, "[[beta");
    await press(editor, "Enter");
    const saved: Page = {
      id: "open", title: "The open page", content: JSON.stringify(editor.getJSON()),
      parent_id: null, sort_order: 0, is_pinned: false, icon: null, cover: null, created_at: 0, updated_at: 0,
    };
    expect(findBacklinks("beta-2", [saved])).toEqual([{ id: "open", title: "The open page" }]);
  });
});
