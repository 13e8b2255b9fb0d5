import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { startHeadlessHost, type DialogAnswer, type HeadlessHost } from "../test/headlessHost";
import { watchHostCalls } from "../store/testing/pageTable";
import { pickAndStorePageAttachments } from "./pageAttachmentStore";
import { pickAndStorePageImage } from "./pageImageStore";

// The host's dialogs answer from a prepared list instead of a person; each
// case starts a host with its own list. Picked files live outside the
// application's folders, as a user's files do.
let host: HeadlessHost | undefined;
let scratch: string;
beforeEach(() => {
  scratch = mkdtempSync(join(tmpdir(), "papyra-picked-"));
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(async () => {
  await host?.stop();
  host = undefined;
  vi.restoreAllMocks();
  rmSync(scratch, { recursive: true, force: true });
});

/** Starts a host whose dialogs give these answers; returns its application data folder. */
async function startAnswering(dialogAnswers: DialogAnswer[]): Promise<string> {
  host = await startHeadlessHost({ dialogAnswers });
  return join(host.home, ".local/share/com.papyra.local");
}

function pickedFile(name: string, bytes: string): string {
  const path = join(scratch, "picked", name);
  mkdirSync(join(scratch, "picked"), { recursive: true });
  writeFileSync(path, bytes);
  return path;
}

describe("pickAndStorePageImage", () => {
  it.each([
    ["Photo.JPEG", "jpeg"],
    ["photo", "jpg"],
  ])("stores a copy of the chosen %s with the extension %s", async (name, extension) => {
    const source = pickedFile(name, "像素");
    const appData = await startAnswering([{ open: source }]);
    const calls = watchHostCalls();
    const stored = await pickAndStorePageImage("p1");
    expect(stored).toMatch(new RegExp(`^${join(appData, "page-assets/p1")}/[0-9a-f-]{36}\\.${extension}$`));
    expect(readFileSync(stored as string, "utf8")).toBe("像素");
    expect(calls[0]).toEqual({
      cmd: "plugin:dialog|open",
      args: {
        options: {
          multiple: false,
          filters: [{ name: "Images", extensions: ["png", "jpg", "jpeg", "webp", "gif", "bmp"] }],
        },
      },
    });
  });

  it.each([
    ["nothing chosen", null],
    ["a list instead of one path", ["/a.png", "/b.png"]],
  ])("gives null for %s", async (_case, answer) => {
    await startAnswering([{ open: answer }]);
    await expect(pickAndStorePageImage("p1")).resolves.toBeNull();
  });

  it("gives null and logs when the chosen file cannot be stored", async () => {
    await startAnswering([{ open: join(scratch, "missing.png") }]);
    await expect(pickAndStorePageImage("p1")).resolves.toBeNull();
    expect(console.error).toHaveBeenCalledWith("pickAndStorePageImage failed", expect.anything());
  });
});

describe("pickAndStorePageAttachments", () => {
  it("stores the readable files of a choice in order and skips the others", async () => {
    const report = pickedFile("报告.pdf", "12345");
    const missing = join(scratch, "picked", "gone.txt");
    const song = pickedFile("Song.MP3", "abc");
    const appData = await startAnswering([{ open: [report, missing, song] }]);
    const calls = watchHostCalls();
    const stored = await pickAndStorePageAttachments("p1");
    expect(calls[0]).toEqual({ cmd: "plugin:dialog|open", args: { options: { multiple: true } } });
    expect(stored).toEqual([
      { path: expect.stringMatching(/\.pdf$/), fileName: "报告.pdf", mimeType: "application/pdf", fileSize: 5 },
      { path: expect.stringMatching(/\.mp3$/), fileName: "Song.MP3", mimeType: "audio/mpeg", fileSize: 3 },
    ]);
    for (const record of stored) expect(record.path.startsWith(join(appData, "page-attachments/p1/"))).toBe(true);
    expect(readFileSync(stored[0]?.path as string, "utf8")).toBe("12345");
    expect(console.error).toHaveBeenCalledWith("import attachment failed", missing, expect.anything());
  });

  it.each([
    ["one path", "one", 1],
    ["nothing", null, 0],
  ])("takes %s as a list", async (_case, answer, count) => {
    const source = pickedFile("one", "1");
    await startAnswering([{ open: answer === null ? null : source }]);
    expect(await pickAndStorePageAttachments("p1")).toHaveLength(count);
  });
});
