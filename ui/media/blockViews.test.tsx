import type { Editor } from "@tiptap/core";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from "vitest";
import { watchHostCalls } from "../store/testing/pageTable";
import {
  makeHostHome,
  removeHostHome,
  startHeadlessHost,
  type DialogAnswer,
  type HeadlessHost,
} from "../test/headlessHost";
import { blockLabels, mediaEditor } from "./testing/mediaEditor";

// The block views over the real file-system and dialog services; dialogs
// answer from each case's prepared list.
let host: HeadlessHost | undefined;
let editor: Editor | undefined;
let appData: string;
beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(async () => {
  editor?.destroy();
  editor = undefined;
  vi.restoreAllMocks();
  await host?.stop();
  host = undefined;
});

async function startHost(dialogAnswers: DialogAnswer[] = []): Promise<void> {
  host = await startHeadlessHost({ dialogAnswers });
  appData = join(host.home, ".local/share/com.papyra.local");
}

function fileAt(path: string, bytes: string | Uint8Array): string {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, bytes);
  return path;
}

function open(...blocks: object[]): Editor {
  editor = mediaEditor({ type: "doc", content: [...blocks, { type: "paragraph" }] });
  return editor;
}

const image = (attrs: object) => ({ type: "image", attrs });
const attachment = (attrs: object) => ({ type: "fileAttachment", attrs });

function find<T extends Element = HTMLElement>(selector: string): T {
  const element = document.querySelector<T>(selector);
  if (element === null) throw new Error(`nothing matches ${selector}`);
  return element;
}

const text = (selector: string) => document.querySelector(selector)?.textContent ?? null;
const button = (label: string) =>
  [...document.querySelectorAll<HTMLButtonElement>("button")].find((b) => b.textContent === label) ?? null;

describe("image block", () => {
  it("shows the stored file from its asset URL, never reading it into the page", async () => {
    await startHost();
    const path = fileAt(join(appData, "page-assets/p/a.png"), "png bytes");
    const calls = watchHostCalls();
    open(image({ src: path, filePath: path, alt: "图" }));
    const img = find<HTMLImageElement>("img.note-image");
    expect(img.getAttribute("src")).toBe(`asset://localhost/${encodeURIComponent(path)}`);
    expect([img.alt, img.getAttribute("draggable"), text(".note-image-toolbar")]).toEqual(["图", "false", "下载删除"]);
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(calls).toEqual([]);
  });

  // A removed image element keeps its pixels until the script engine collects
  // it; without a source it holds none.
  it.each([
    ["the page is left", (e: Editor) => e.destroy()],
    ["the block is deleted", (e: Editor) => e.commands.deleteRange({ from: 0, to: e.state.doc.firstChild?.nodeSize ?? 0 })],
  ])("lets go of the image's source when %s", async (_case, remove) => {
    await startHost();
    const path = fileAt(join(appData, "page-assets/p/a.png"), "png bytes");
    const view = open(image({ src: path, filePath: path }));
    const img = find<HTMLImageElement>("img.note-image");
    remove(view);
    await vi.waitFor(() => expect(img.hasAttribute("src")).toBe(false));
    expect(img.isConnected).toBe(false);
  });

  it("shows a failure that keeps the toolbar when the file does not load", async () => {
    await startHost();
    const missing = join(appData, "page-assets/p/gone.png");
    open(image({ src: missing, filePath: missing }));
    find("img.note-image").dispatchEvent(new Event("error"));
    await vi.waitFor(() => expect(text(".note-image-placeholder")).toBe("图片加载失败"));
    expect(text(".note-image-toolbar")).toBe("下载删除");
  });

  it.each([
    ["a web src without filePath", { src: "https://example.com/a.png" }],
    ["no source at all", {}],
  ])("shows 无效图片 and no toolbar for %s", async (_case, attrs) => {
    await startHost();
    open(image(attrs));
    await vi.waitFor(() => expect(text(".note-image-placeholder")).toBe("无效图片"));
    expect(document.querySelector(".note-image-toolbar")).toBeNull();
  });
});

describe("attachment block", () => {
  it("shows other files as a card that opens with the system application", async () => {
    await startHost();
    const calls = watchHostCalls(async (call, forward) => (call.cmd === "plugin:opener|open_path" ? null : forward()));
    open(attachment({ filePath: "/s/报告.pdf", fileName: "报告.pdf", mimeType: "application/pdf", fileSize: 1536 }));
    expect(text(".note-attachment-main")).toBe("PDF报告.pdf1.5 KB");
    expect([...document.querySelectorAll(".note-attachment-action")].map((b) => b.getAttribute("title"))).toEqual([
      "另存为",
      "删除附件",
    ]);
    find(".note-attachment-main").click();
    await vi.waitFor(() => expect(calls).toContainEqual({ cmd: "plugin:opener|open_path", args: { path: "/s/报告.pdf" } }));
  });

  it("plays audio from the disk without reading it, and turns into the card for good when it fails", async () => {
    await startHost();
    const path = fileAt(join(appData, "page-attachments/p/a b.mp3"), "mp3 bytes");
    const calls = watchHostCalls();
    open(attachment({ filePath: path, fileName: "Song.MP3", mimeType: "", fileSize: 0 }));
    const audio = () => find<HTMLAudioElement>(".note-attachment-media.note-attachment-audio audio.note-attachment-player");
    expect([audio().getAttribute("src"), audio().getAttribute("preload"), audio().controls]).toEqual([
      `asset://localhost/${encodeURIComponent(path)}`,
      "metadata",
      true,
    ]);
    expect(text(".note-attachment-media-header")).toBe("♪Song.MP3外开下载删除");

    audio().dispatchEvent(new Event("error"));
    await vi.waitFor(() => expect(document.querySelector("audio")).toBeNull());
    expect(text(".note-attachment-main")).toBe("♪Song.MP3内嵌播放失败，可点击用系统打开");
    expect(button("外开")?.title).toBe("用系统播放器打开");
    expect(calls).toEqual([]);
  });

  it("loads the player from the shell's media address when the shell gives one", async () => {
    await startHost();
    const bridge = window.__PAPYRA__;
    if (bridge === undefined) throw new Error("no host is running");
    window.__PAPYRA__ = { ...bridge, mediaBase: "http://127.0.0.1:9/t" };
    onTestFinished(() => {
      window.__PAPYRA__ = bridge;
    });
    open(attachment({ filePath: "/s/a.wav", fileName: "a.wav", mimeType: "audio/wav", fileSize: 3 }));
    expect(find("audio").getAttribute("src")).toBe(`http://127.0.0.1:9/t/${encodeURIComponent("/s/a.wav")}`);
  });

  it("plays video by its MIME type whatever its name", async () => {
    await startHost();
    open(attachment({ filePath: "/s/x.bin", fileName: "clip", mimeType: "video/webm", fileSize: 2048 }));
    expect(find("video").className).toBe("note-attachment-player note-attachment-video");
    expect(text(".note-attachment-size")).toBe("2.0 KB");
  });
});

describe("deleting a block", () => {
  it.each([
    {
      case: "an image after confirming, with its file",
      block: (path: string) => image({ src: path, filePath: path }),
      stored: "page-assets/p/a.png",
      answer: "删除",
      dialog: { message: "确定删除这张图片？应用内的文件副本也会删除。", title: "删除图片" },
      blocks: ["p"],
      kept: false,
    },
    {
      case: "an attachment after confirming, with its file",
      block: (path: string) => attachment({ filePath: path, fileName: "报告.pdf" }),
      stored: "page-attachments/p/a.pdf",
      answer: "删除",
      dialog: { message: "确定删除「报告.pdf」？应用内的文件副本也会删除。", title: "删除附件" },
      blocks: ["p"],
      kept: false,
    },
    {
      case: "nothing when cancelled",
      block: (path: string) => attachment({ filePath: path, fileName: "报告.pdf" }),
      stored: "page-attachments/p/a.pdf",
      answer: "取消",
      dialog: { message: "确定删除「报告.pdf」？应用内的文件副本也会删除。", title: "删除附件" },
      blocks: ["file:报告.pdf", "p"],
      kept: true,
    },
    {
      case: "the block only, when its path lies outside the stored-file folders",
      block: (path: string) => image({ src: path, filePath: path }),
      stored: "page-assets/../outside.png",
      answer: "删除",
      dialog: { message: "确定删除这张图片？应用内的文件副本也会删除。", title: "删除图片" },
      blocks: ["p"],
      kept: true,
    },
  ])("removes $case", async ({ block, stored, answer, dialog, blocks, kept }) => {
    await startHost([{ message: answer }]);
    const path = fileAt(`${appData}/${stored}`, "bytes");
    const calls = watchHostCalls();
    const editor = open(block(path));
    await vi.waitFor(() => expect(button("删除")).not.toBeNull());
    button("删除")?.click();
    await vi.waitFor(() => expect(calls.some((call) => call.cmd === "plugin:dialog|message")).toBe(true));
    expect(calls.find((call) => call.cmd === "plugin:dialog|message")?.args).toEqual({
      ...dialog,
      kind: "warning",
      buttons: { OkCancelCustom: ["删除", "取消"] },
    });
    await vi.waitFor(() => expect(blockLabels(editor.getJSON())).toEqual(blocks));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(existsSync(path)).toBe(kept);
    if (blocks.length === 1) {
      editor.commands.undo();
      expect(blockLabels(editor.getJSON())).toHaveLength(2);
    }
  });

  it("removes an image whose file is already gone", async () => {
    await startHost([{ message: "删除" }]);
    const missing = join(appData, "page-assets/p/gone.png");
    const editor = open(image({ src: missing, filePath: missing }));
    button("删除")?.click();
    await vi.waitFor(() => expect(blockLabels(editor.getJSON())).toEqual(["p"]));
    expect(console.warn).toHaveBeenCalledWith("deleteStoredFile failed", missing, expect.anything());
  });
});

describe("saving a copy", () => {
  it("writes an identical copy under a safe suggested name", async () => {
    const bytes = new Uint8Array([0, 1, 2, 255, 10, 13]);
    const home = makeHostHome();
    onTestFinished(() => removeHostHome(home));
    const destination = join(home, "Documents/copy.pdf");
    host = await startHeadlessHost({ home, dialogAnswers: [{ save: destination }] });
    appData = join(home, ".local/share/com.papyra.local");
    const path = fileAt(join(appData, "page-attachments/p/a.pdf"), bytes);
    const calls = watchHostCalls();
    open(attachment({ filePath: path, fileName: "季度:报告?.pdf", mimeType: "application/pdf", fileSize: 6 }));
    button("下载")?.click();
    await vi.waitFor(() => expect(existsSync(destination)).toBe(true));
    expect(new Uint8Array(readFileSync(destination))).toEqual(bytes);
    expect(calls[0]).toEqual({ cmd: "plugin:dialog|save", args: { options: { defaultPath: "季度_报告_.pdf" } } });
  });
});
