import { act } from "react";
import { createRoot } from "react-dom/client";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { lockEditing } from "../page/editingLock";
import { PageHeader, type PageHeaderProps } from "./PageHeader";
import { pageIconPalette } from "./pageIconPalette";

const handlers = {
  onTitleChange: vi.fn(),
  onGoBack: vi.fn(),
  onSetIcon: vi.fn(),
  onDuplicate: vi.fn(),
  onExportMarkdown: vi.fn(),
  onImportMarkdown: vi.fn(),
  onTitleFocused: vi.fn(),
};

function render(props: Partial<PageHeaderProps> = {}) {
  const container = document.body.appendChild(document.createElement("div"));
  const root = createRoot(container);
  const draw = (more: Partial<PageHeaderProps>) =>
    act(() => root.render(<PageHeader icon={null} updatedAt={Date.now()} title="" canGoBack focusTitle={false} {...handlers} {...props} {...more} />));
  draw({});
  return { container, draw };
}

const buttonNamed = (container: HTMLElement, text: string) =>
  [...container.querySelectorAll("button")].find((button) => button.textContent === text)!;
const click = (element: Element | null | undefined) => act(() => (element as HTMLElement).click());
const picker = () => document.querySelector('.modal-overlay[role="presentation"] > .modal-panel.icon-picker-panel');

beforeEach(() => {
  document.body.innerHTML = "";
  for (const handler of Object.values(handlers)) handler.mockReset();
});

describe("PageHeader", () => {
  it("shows the toolbar and hands each button to its handler", () => {
    const { container } = render();
    const toolbar = container.querySelector(".page-meta-row > .page-toolbar")!;
    expect([...toolbar.querySelectorAll("button.ghost-btn")].map((button) => button.textContent)).toEqual([
      "图标",
      "复制页面",
      "导出 Markdown",
      "导入 Markdown",
    ]);
    click(buttonNamed(container, "复制页面"));
    click(buttonNamed(container, "导出 Markdown"));
    click(buttonNamed(container, "导入 Markdown"));
    expect([handlers.onDuplicate, handlers.onExportMarkdown, handlers.onImportMarkdown].map((h) => h.mock.calls.length)).toEqual([1, 1, 1]);
  });

  it("shows the default icon and the title as typed", () => {
    const { container } = render({ title: "  标题 " });
    const iconButton = container.querySelector<HTMLButtonElement>(".page-title-row > button.page-icon-btn")!;
    expect([iconButton.title, iconButton.textContent]).toEqual(["更换图标", "📄"]);
    const input = container.querySelector<HTMLInputElement>(".page-title-row > input.page-title-input")!;
    expect([input.value, input.placeholder]).toEqual(["  标题 ", "无标题"]);
  });

  it("makes the title read-only while editing is locked", () => {
    const { container } = render({ title: "标题" });
    const input = container.querySelector<HTMLInputElement>("input.page-title-input")!;
    let release = () => {};
    act(() => {
      release = lockEditing();
    });
    expect(input.readOnly).toBe(true);
    act(() => release());
    expect(input.readOnly).toBe(false);
  });
});

describe("icon picker", () => {
  it.each(["icon button", "toolbar"])("opens from the %s with the 20 icons, the page's own marked", (opener) => {
    const { container } = render({ icon: "\u2764\uFE0F" });
    expect(picker()).toBeNull();
    click(opener === "toolbar" ? buttonNamed(container, "图标") : container.querySelector(".page-icon-btn"));
    const panel = picker()!;
    expect([panel.getAttribute("role"), panel.getAttribute("aria-label")]).toEqual(["dialog", "选择页面图标"]);
    expect(panel.querySelector("h3.modal-title")?.textContent).toBe("页面图标");
    const items = [...panel.querySelectorAll(".icon-picker-grid > button.icon-picker-item")];
    expect(items.map((item) => item.textContent)).toEqual(pageIconPalette);
    expect(items.length).toBe(20);
    expect(panel.querySelectorAll(".icon-picker-item.active").length).toBe(1);
    expect(panel.querySelector(".icon-picker-item.active")?.textContent).toBe("\u2764\uFE0F");
  });

  it.each([
    { choice: "🚀", selected: ["🚀"] },
    { choice: "📄", selected: ["📄"] },
    { choice: "恢复默认", selected: [null] },
    { choice: "关闭", selected: [] },
  ])("closes after $choice and reports $selected", ({ choice, selected }) => {
    const { container } = render({ icon: "📄" });
    click(container.querySelector(".page-icon-btn"));
    click(buttonNamed(picker() as HTMLElement, choice));
    expect(handlers.onSetIcon.mock.calls.map(([icon]) => icon)).toEqual(selected);
    expect(picker()).toBeNull();
  });

  it("closes on a click beside the panel but not on one inside it", () => {
    const { container } = render();
    click(container.querySelector(".page-icon-btn"));
    click(picker()!.querySelector(".modal-title"));
    expect(picker()).not.toBeNull();
    click(document.querySelector(".modal-overlay"));
    expect(picker()).toBeNull();
    expect(handlers.onSetIcon).not.toHaveBeenCalled();
  });

  it("shows a newly set icon on its button", () => {
    const { container, draw } = render();
    draw({ icon: "🧠" });
    expect(container.querySelector(".page-icon-btn")?.textContent).toBe("🧠");
  });
});
