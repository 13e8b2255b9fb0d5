import type { Editor } from "@tiptap/core";
import { act } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { mountWithMenus, type MountedEditor } from "../testing/menuEditor";

let mounted: MountedEditor | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

// "plain " is 1-7, "bold" 7-11 in the first paragraph; the code block's text starts at 13.
const content = {
  type: "doc",
  content: [
    { type: "paragraph", content: [{ type: "text", text: "plain " }, { type: "text", marks: [{ type: "bold" }], text: "bold" }] },
    { type: "codeBlock", attrs: { language: "plaintext" }, content: [{ type: "text", text: "let x" }] },
    { type: "paragraph" },
  ],
};

const bubble = () => document.querySelector<HTMLElement>(".bubble-menu");
// The menu's element stays the same while it comes and goes.
let menuElement: HTMLElement | null = null;
const buttons = () => [...(menuElement ?? bubble())!.querySelectorAll<HTMLButtonElement>("button.bubble-btn")];
const activeLabels = () => buttons().filter((button) => button.classList.contains("active")).map((button) => button.textContent);

async function select(editor: Editor, from: number, to: number) {
  await act(async () => editor.commands.setTextSelection({ from, to }));
}
/** The menu shows once a selection has settled for 250 ms. */
async function waitForMenu() {
  await act(async () => new Promise((done) => setTimeout(done, 300)));
}

describe("formatting menu", () => {
  it("marks the selection's marks as active at once, and toggles a mark over it", async () => {
    mounted = await mountWithMenus(content);
    const { editor } = mounted;
    await select(editor, 7, 11);
    await waitForMenu();
    menuElement = bubble();
    expect(buttons().map((button) => button.textContent)).toEqual(["B", "I", "</>", "S"]);
    expect(activeLabels()).toEqual(["B"]);
    await select(editor, 2, 5);
    expect(activeLabels()).toEqual([]);
    await act(async () => buttons()[1]!.click());
    expect(activeLabels()).toEqual(["I"]);
    expect(editor.getJSON().content?.[0]?.content?.[1]).toEqual({ type: "text", marks: [{ type: "italic" }], text: "lai" });
  });

  it("floats over a selection of text but not over one inside a code block", async () => {
    mounted = await mountWithMenus(content);
    const { editor } = mounted;
    await select(editor, 2, 5);
    await waitForMenu();
    expect(bubble()?.isConnected).toBe(true);
    await select(editor, 14, 16);
    await waitForMenu();
    expect(bubble()?.isConnected ?? false).toBe(false);
  });
});
