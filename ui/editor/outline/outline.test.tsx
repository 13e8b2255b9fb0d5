import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { describe, expect, it, vi } from "vitest";
import { extractOutline } from "./extractOutline";
import { OutlinePanel } from "./OutlinePanel";

const text = (value: string) => ({ type: "text", text: value });
const heading = (level: number | undefined, ...content: object[]) => ({
  type: "heading",
  ...(level === undefined ? {} : { attrs: { level } }),
  ...(content.length > 0 ? { content } : {}),
});
const doc = (...content: object[]) => JSON.stringify({ type: "doc", content });

describe("extractOutline", () => {
  it("lists headings at every depth in document order", () => {
    const body = doc(
      heading(1, text("甲")),
      { type: "paragraph", content: [text("正文")] },
      { type: "blockquote", content: [heading(2, text("引用里"))] },
      {
        type: "bulletList",
        content: [{ type: "listItem", content: [{ type: "paragraph" }, heading(3, text("列表里"))] }],
      },
      {
        type: "details",
        attrs: { open: false },
        content: [
          { type: "detailsSummary", content: [text("折叠")] },
          { type: "detailsContent", content: [heading(4, text("  折叠里  "))] },
        ],
      },
      heading(2, { type: "text", marks: [{ type: "bold" }], text: "粗" }, text("体")),
    );
    expect(extractOutline(body)).toEqual([
      { index: 0, level: 1, text: "甲" },
      { index: 1, level: 2, text: "引用里" },
      { index: 2, level: 3, text: "列表里" },
      { index: 3, level: 4, text: "折叠里" },
      { index: 4, level: 2, text: "粗体" },
    ]);
  });

  it("names empty headings and reads a missing level as 1", () => {
    expect(extractOutline(doc(heading(2, { type: "hardBreak" }), heading(undefined, text(" "))))).toEqual([
      { index: 0, level: 2, text: "（空标题）" },
      { index: 1, level: 1, text: "（空标题）" },
    ]);
  });

  it.each(["not json", "", "null", '{"type":"doc"}', "[1,2]"])("gives no headings for %j", (body) => {
    expect(extractOutline(body)).toEqual([]);
  });
});

describe("OutlinePanel", () => {
  function render(items: Parameters<typeof OutlinePanel>[0]["items"], onSelect = vi.fn()) {
    const container = document.createElement("div");
    flushSync(() => createRoot(container).render(<OutlinePanel items={items} onSelect={onSelect} />));
    return container;
  }

  it("shows its title and the empty text without headings", () => {
    const panel = render(extractOutline("not json")).querySelector("aside.page-outline")!;
    expect(panel.querySelector(".page-outline-title")?.textContent).toBe("大纲");
    expect(panel.querySelector("p.page-outline-empty")?.textContent).toBe("添加标题块以生成大纲");
    expect(panel.querySelector("nav")).toBeNull();
  });

  it("indents by level and reports the heading's index on a click", () => {
    const onSelect = vi.fn();
    const container = render(extractOutline(doc(heading(1, text("一")), heading(4, text("四")))), onSelect);
    const buttons = [...container.querySelectorAll<HTMLButtonElement>("nav.page-outline-nav > button.outline-item")];
    expect(buttons.map((button) => [button.className, button.style.paddingLeft, button.textContent])).toEqual([
      ["outline-item level-1", "8px", "一"],
      ["outline-item level-4", "44px", "四"],
    ]);
    buttons[1]!.click();
    expect(onSelect).toHaveBeenCalledWith(1);
  });
});
