import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { describe, expect, it, vi } from "vitest";
import type { Page } from "../../store";
import { BacklinksPanel } from "./BacklinksPanel";
import { collectPageLinkTargets, findBacklinks } from "./backlinks";

const link = (pageId: unknown, label = "x") => ({
  type: "text",
  marks: [{ type: "bold" }, { type: "pageLink", attrs: { pageId, label } }],
  text: label,
});
const body = (...inline: object[]) =>
  JSON.stringify({
    type: "doc",
    content: [
      { type: "paragraph", content: inline },
      { type: "blockquote", content: [{ type: "paragraph", content: inline.slice(0, 1) }] },
    ],
  });

function page(id: string, content: string, title = id): Page {
  return { id, title, content, parent_id: null, sort_order: 0, is_pinned: false, icon: null, cover: null, created_at: 0, updated_at: 0 };
}

describe("collectPageLinkTargets", () => {
  it("lists each target once in the order first met, skipping links without a target", () => {
    expect(collectPageLinkTargets(body(link("b"), link("a"), link("b"), link(""), link(null), link(7)))).toEqual(["b", "a", "7"]);
  });

  it.each(["not json", '{"type":"doc"}', body({ type: "text", text: "pageLink" })])("finds none in %j", (content) => {
    expect(collectPageLinkTargets(content)).toEqual([]);
  });
});

describe("findBacklinks", () => {
  it("lists other linking pages once each, in list order, with their trimmed titles", () => {
    const pages = [
      page("z", body(link("open"), link("open")), "  后面  "),
      page("open", body(link("open"))),
      page("plain", body({ type: "text", text: "open" })),
      page("blank", body(link("other"), link("open")), "   "),
    ];
    expect(findBacklinks("open", pages)).toEqual([
      { id: "z", title: "后面" },
      { id: "blank", title: "无标题" },
    ]);
  });

  it("follows a page's new body text and forgets deleted pages", () => {
    const pages = [page("a", body({ type: "text", text: "无链接" })), page("b", body(link("a")))];
    expect(findBacklinks("a", pages)).toEqual([{ id: "b", title: "b" }]);
    // After a save the page list holds a new body for one page.
    const saved = [page("a", body(link("b"))), page("b", body({ type: "text", text: "删掉了" }))];
    expect(findBacklinks("a", saved)).toEqual([]);
    expect(findBacklinks("b", saved)).toEqual([{ id: "a", title: "a" }]);
    // A new page under an old id is read from its own body, not from what was kept.
    expect(findBacklinks("b", [page("a", body()), page("c", body(link("b")))])).toEqual([{ id: "c", title: "c" }]);
  });
});

describe("BacklinksPanel", () => {
  function render(links: Parameters<typeof BacklinksPanel>[0]["links"], onOpen = vi.fn()) {
    const container = document.createElement("div");
    flushSync(() => createRoot(container).render(<BacklinksPanel links={links} onOpen={onOpen} />));
    return container;
  }

  it("renders nothing without links", () => {
    expect(render([]).innerHTML).toBe("");
  });

  it("counts the links and opens the one clicked", () => {
    const onOpen = vi.fn();
    const panel = render([{ id: "p1", title: "甲" }, { id: "p2", title: "乙" }], onOpen).querySelector("section.backlinks-panel")!;
    expect(panel.querySelector("h3.backlinks-title")?.textContent).toBe("反向链接 (2)");
    const buttons = [...panel.querySelectorAll<HTMLButtonElement>("ul.backlinks-list > li > button.backlink-btn")];
    expect(buttons.map((button) => button.textContent)).toEqual(["甲", "乙"]);
    buttons[1]!.click();
    expect(onOpen).toHaveBeenCalledWith("p2");
  });
});
