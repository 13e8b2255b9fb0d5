// The language bar over the code block, used as a user does.
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { mountPageEditor, type MountedPageEditor } from "../testing/pageEditorHost";
import { placeCursorAtEnd } from "../testing/pageEditorHarness";

let mounted: MountedPageEditor | null = null;
afterEach(async () => {
  await mounted?.unmount();
  mounted = null;
  vi.restoreAllMocks();
});

const codePage = (language: string, code: string) =>
  JSON.stringify({
    type: "doc",
    content: [
      { type: "codeBlock", attrs: { language }, content: [{ type: "text", text: code }] },
      { type: "paragraph" },
    ],
  });

async function openInCode(language: string, code: string) {
  // Saves are not looked at here; they go nowhere.
  mounted = await mountPageEditor("page", codePage(language, code), () => {});
  await act(async () => {
    const editor = mounted!.editor();
    editor.commands.focus();
    placeCursorAtEnd(editor, (type) => type === "codeBlock");
  });
  // The bar places itself on the next turn of the event loop.
  await act(async () => new Promise((done) => setTimeout(done, 50)));
  const bar = document.querySelector<HTMLElement>(".code-block-lang-bar");
  if (bar === null) throw new Error("no language bar");
  return bar;
}

const language = () => mounted!.editor().state.doc.firstChild?.attrs["language"];

describe("code language bar", () => {
  it.each([
    ["js", "javascript", "JavaScript"],
    ["yml", "yaml", "YAML"],
    ["haskell", "plaintext", "haskell"],
  ])("a block in %j selects %j and reads %j", async (stored, selected, hint) => {
    const bar = await openInCode(stored, "x");
    expect(bar.querySelector<HTMLSelectElement>("select")!.value).toBe(selected);
    expect(bar.querySelector(".code-block-lang-hint")!.textContent).toBe(hint);
    // Showing a language never rewrites the stored one.
    expect(language()).toBe(stored);
  });

  it("choosing C# stores csharp", async () => {
    const bar = await openInCode("plaintext", "x");
    const select = bar.querySelector<HTMLSelectElement>("select")!;
    await act(async () => {
      select.value = "csharp";
      select.dispatchEvent(new Event("change", { bubbles: true }));
    });
    expect(language()).toBe("csharp");
    expect(bar.querySelector(".code-block-lang-hint")!.textContent).toBe("C#");
  });

  it("copies the whole block and says so until 1.5 s have passed", async () => {
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    const bar = await openInCode("plaintext", "line one\nline two");
    await act(async () => mounted!.editor().commands.setTextSelection(3));
    vi.useFakeTimers();
    try {
      const button = bar.querySelector<HTMLButtonElement>("button")!;
      await act(async () => button.click());
      expect(writeText).toHaveBeenCalledWith("line one\nline two");
      expect(button.textContent).toBe("已复制");
      await act(async () => vi.advanceTimersByTime(1500));
      expect(button.textContent).toBe("复制代码");
    } finally {
      vi.useRealTimers();
    }
  });
});
