// Autosave and content from outside, against the real page store on the
// headless host.
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startHeadlessHost, type HeadlessHost } from "../../test/headlessHost";
import { createPage, getPage, setPageContent } from "../../store";
import { placeCursorAtEnd, pressKey, typeText } from "../testing/pageEditorHarness";
import { mountPageEditor, type MountedPageEditor } from "../testing/pageEditorHost";
import { editorBridge } from "./editorBridge";
import { outlineBridge } from "./outlineBridge";
import { unreadableBodyNotice } from "./PageEditor";

let host: HeadlessHost;
let mounted: MountedPageEditor | null = null;
beforeEach(async () => {
  host = await startHeadlessHost();
});
afterEach(async () => {
  await mounted?.unmount();
  mounted = null;
  await host.stop();
});

const body = (...paragraphs: string[]) =>
  JSON.stringify({
    type: "doc",
    content: paragraphs.map((text) => ({ type: "paragraph", ...(text ? { content: [{ type: "text", text }] } : {}) })),
  });

const sleep = (ms: number) => act(() => new Promise<void>((done) => setTimeout(done, ms)));

async function type(text: string) {
  await act(async () => {
    const editor = mounted!.editor();
    placeCursorAtEnd(editor, () => true);
    typeText(editor, text);
  });
}

async function stored(id: string): Promise<string | undefined> {
  return (await getPage(id))?.content;
}

async function openPage(content = body("")) {
  const page = await createPage();
  if (content !== page.content) await setPageContent(page.id, content);
  mounted = await mountPageEditor(page.id, content);
  return page.id;
}

describe("autosave", () => {
  it("saves once, 400 ms after the last change, with the latest text", async () => {
    const id = await openPage();
    await type("a");
    await sleep(250);
    await type("b");
    await sleep(250);
    expect(mounted!.saves).toEqual([]);
    await sleep(250);
    expect(mounted!.saves).toEqual([[id, body("ab")]]);
    expect(await stored(id)).toBe(body("ab"));
  });

  it("writes the latest text at least every 2 s while typing never pauses for 400 ms", async () => {
    const id = await openPage();
    let typed = "";
    const started = performance.now();
    while (performance.now() - started < 2600) {
      typed += "x";
      await type("x");
      await sleep(250);
    }
    const saved = await stored(id);
    // The first save ran 2 s into the burst: everything typed by then, and nothing saved at 400 ms.
    expect(mounted!.saves.length).toBeGreaterThanOrEqual(1);
    expect(saved?.length).toBeGreaterThanOrEqual(body("xxxxxxx").length);
    expect(saved?.length).toBeLessThan(body(typed).length);
  });

  it("keeps keystrokes typed while a slow save is written, and stores them next", async () => {
    const id = await openPage();
    mounted!.holdSaves();
    await type("a");
    await sleep(450);
    expect(mounted!.saves).toHaveLength(1);
    await type("b");
    await mounted!.releaseSaves();
    await sleep(50);
    // The echo of the first save ("a") came back; the editor keeps "ab".
    expect(mounted!.editor().getText()).toBe("ab");
    await sleep(450);
    expect(await stored(id)).toBe(body("ab"));
  });

  it("writes the pending text to its own page when another page opens at once", async () => {
    const first = await openPage();
    const second = await createPage();
    await type("for the first");
    await mounted!.open(second.id, second.content);
    expect(mounted!.saves).toEqual([[first, body("for the first")]]);
    expect(await stored(first)).toBe(body("for the first"));
    expect(await stored(second.id)).toBe(second.content);
  });

  it("flushPendingSave settles once the last edit is written", async () => {
    const id = await openPage();
    mounted!.holdSaves();
    await type("x");
    let settled = false;
    const flushed = editorBridge.flushPendingSave!().then(() => (settled = true));
    await sleep(20);
    expect(settled).toBe(false);
    await mounted!.releaseSaves();
    await act(async () => {
      await flushed;
    });
    expect(await stored(id)).toBe(body("x"));
    await expect(editorBridge.flushPendingSave!()).resolves.toBeUndefined();
    await mounted!.unmount();
    mounted = null;
    expect(editorBridge.flushPendingSave).toBeNull();
  });
});

describe("content from outside", () => {
  it("replaces the document and drops the pending save it replaces", async () => {
    const id = await openPage(body("old"));
    await type(" typed");
    await mounted!.patchContent(body("imported"));
    expect(mounted!.editor().getText()).toBe("imported");
    await sleep(450);
    expect(mounted!.saves).toEqual([]);
    expect(await stored(id)).toBe(body("old"));
  });

  it("while locked takes no input and drops its pending save, then shows what was stored", async () => {
    const id = await openPage(body("old"));
    await type(" typed");
    const release = await act(async () => editorBridge.lockEditing());
    const editor = mounted!.editor();
    expect(editor.isEditable).toBe(false);
    expect(pressKey(editor, "Enter")).toBe(false);
    // A change that still reaches the document (a file insertion finishing) is not saved either.
    await type(" late");
    await sleep(2500);
    expect(mounted!.saves).toEqual([]);
    expect(await stored(id)).toBe(body("old"));

    await setPageContent(id, body("restored"));
    await mounted!.patchContent(body("restored"));
    await act(async () => release());
    expect(editor.isEditable).toBe(true);
    expect(editor.getText()).toBe("restored");
    await type(" then");
    await sleep(450);
    expect(await stored(id)).toBe(body("restored then"));
  });

  it("applyContentJson replaces without saving and puts the cursor at the start", async () => {
    await openPage(body("old"));
    await act(async () => editorBridge.applyContentJson!(body("one", "two")));
    expect(mounted!.editor().getText()).toBe("one\n\ntwo");
    expect(mounted!.editor().state.selection.from).toBe(1);
    await sleep(450);
    expect(mounted!.saves).toEqual([]);
  });

  it("leaves a document as it is when the new text only differs in form", async () => {
    // No defaults spelled out: the schema builds the same document.
    await openPage(JSON.stringify({ type: "doc", content: [{ type: "heading", content: [{ type: "text", text: "H" }] }] }));
    await act(async () => mounted!.editor().commands.setTextSelection(2));
    await mounted!.patchContent(JSON.stringify({ type: "doc", content: [{ type: "heading", attrs: { level: 1 }, content: [{ type: "text", text: "H" }] }] }));
    expect(mounted!.editor().state.selection.from).toBe(2);
  });
});

describe("a stored body the editor cannot read", () => {
  it.each([
    ["an unknown node", JSON.stringify({ type: "doc", content: [{ type: "mermaid", attrs: { source: "a-->b" } }] })],
    ["an unknown mark", JSON.stringify({ type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "x", marks: [{ type: "highlight" }] }] }] })],
    ["an empty text node", JSON.stringify({ type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "" }] }] })],
    ["text that is not JSON", "{not json"],
  ])("with %s opens read-only and is never saved over", async (_name, content) => {
    const id = await openPage(content);
    expect(document.querySelector(".editor-unreadable-notice")?.textContent).toBe(unreadableBodyNotice);
    expect(mounted!.editor().isEditable).toBe(false);
    await type("typed");
    await act(async () => editorBridge.flushPendingSave!());
    await mounted!.unmount();
    mounted = null;
    expect(await stored(id)).toBe(content);
  });
});

describe("bridges", () => {
  it("scrollToHeading counts headings at every depth", async () => {
    const heading = (text: string) => ({ type: "heading", attrs: { level: 2 }, content: [{ type: "text", text }] });
    await openPage(
      JSON.stringify({
        type: "doc",
        content: [
          heading("first"),
          { type: "bulletList", content: [{ type: "listItem", content: [{ type: "paragraph" }, heading("in a list")] }] },
          {
            type: "details",
            content: [
              { type: "detailsSummary", content: [{ type: "text", text: "toggle" }] },
              { type: "detailsContent", content: [heading("in a toggle")] },
            ],
          },
          { type: "paragraph" },
        ],
      }),
    );
    const cursorIn = () => mounted!.editor().state.selection.$from.parent.textContent;
    await act(async () => outlineBridge.scrollToHeading(2));
    expect(cursorIn()).toBe("in a toggle");
    await act(async () => outlineBridge.scrollToHeading(1));
    expect(cursorIn()).toBe("in a list");
    await act(async () => outlineBridge.scrollToHeading(7));
    expect(cursorIn()).toBe("in a list");
  });

  it("pasted files become blocks in clipboard order; pasted text stays text", async () => {
    await openPage();
    const paste = (data: DataTransfer) =>
      act(async () => {
        mounted!.editor().view.dom.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
      });
    const files = new DataTransfer();
    files.items.add(new File([new Uint8Array([137, 80, 78, 71])], "shot.png", { type: "image/png" }));
    files.items.add(new File(["%PDF"], "paper.pdf", { type: "application/pdf" }));
    files.setData("text/plain", "ignored text");
    await paste(files);
    await sleep(300);
    const kinds = () => ((mounted!.editor().getJSON().content ?? []) as Array<{ type: string }>).map((block) => block.type);
    expect(kinds().filter((kind) => kind !== "paragraph")).toEqual(["image", "fileAttachment"]);
    expect(mounted!.editor().getText()).not.toContain("ignored text");
  });
});
