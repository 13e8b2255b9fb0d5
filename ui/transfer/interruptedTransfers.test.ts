import { execFileSync } from "node:child_process";
import { randomBytes } from "node:crypto";
import { existsSync, readdirSync, readFileSync, readlinkSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import type { InvokeArgs } from "../host/bridge";
import { listPages } from "../store";
import { page, seedPages } from "../store/testing/pageTable";
import { makeHostHome, removeHostHome, startHeadlessHost, type DialogAnswer, type HeadlessHost } from "../test/headlessHost";
import { exportBackup, restoreBackup } from "./backupFlows";
import { finishInterruptedRestores } from "./interruptedRestores";
import { appDataDir, filesBelow, writeFileAt } from "./testing/transferHost";

// A backup or a restore the process dies in leaves what was there before,
// and nothing of itself once the program has started again.

const pageId = "5a6b7c8d-9999-4e0f-8a1b-000000000001";
const doc = (...content: object[]) => JSON.stringify({ type: "doc", content });
const attachment = (path: string) => ({ type: "fileAttachment", attrs: { filePath: path, fileName: "big.bin", mimeType: "", fileSize: 0 } });
const big = () => randomBytes(192 * 1024 * 1024);

let home = "";
let host: HeadlessHost | undefined;

afterEach(async () => {
  await host?.stop();
  host = undefined;
  removeHostHome(home);
});

async function start(answers: DialogAnswer[] = []): Promise<void> {
  host = await startHeadlessHost({ home, dialogAnswers: answers });
}

/** Kills the host as soon as `started` sees the work begun on disk. */
async function killOnceStarted(started: () => boolean): Promise<void> {
  const deadline = Date.now() + 60_000;
  while (!started()) {
    if (Date.now() > deadline) throw new Error("the work never started");
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
  await host?.kill();
  host = undefined;
}

describe("a killed transfer", () => {
  it("mid-restore leaves the old pages and, after the next start, no staged files", async () => {
    home = makeHostHome();
    const zipPath = join(home, "big.zip");
    const folder = join(home, "archive-files");
    writeFileAt(folder, "assets/00000.bin", big());
    const manifest = { format: "papyra-backup", version: 1, exportedAt: 0, pages: [page(pageId, { content: doc(attachment("assets/00000.bin")) })] };
    writeFileAt(folder, "manifest.json", JSON.stringify(manifest));
    execFileSync("zip", ["-q", "-0", "-r", zipPath, "."], { cwd: folder });
    await start([{ open: zipPath }, { message: "确定" }]);
    await seedPages([page("5a6b7c8d-9999-4e0f-8a1b-0000000000aa", { title: "旧页" })]);
    const data = appDataDir(home);
    const filesBefore = filesBelow(data);

    const restoring = restoreBackup();
    const staging = join(data, "restore-staging");
    await killOnceStarted(() => {
      if (!existsSync(staging)) return false;
      return readdirSync(staging).some((run) => existsSync(join(staging, run, "0")) && statSync(join(staging, run, "0")).size > 0);
    });
    expect(await restoring).toBeNull();

    await start();
    expect((await listPages()).map((p) => p.title)).toEqual(["旧页"]);
    expect(existsSync(staging)).toBe(false);
    expect(filesBelow(data)).toEqual(filesBefore);
  }, 120_000);

  it.each([
    ["just before its pages are stored, leaves the old pages and no files", "COMMIT", ["旧页"]],
    ["once its pages are stored, gives them their files at the next start", "finish_staging", ["新页"]],
  ])("killed %s", async (_name, killAt, titles) => {
    home = makeHostHome();
    const zipPath = join(home, "small.zip");
    const folder = join(home, "archive-files");
    writeFileAt(folder, "assets/00000.bin", "附件的内容");
    const restored = page(pageId, { title: "新页", content: doc(attachment("assets/00000.bin")) });
    writeFileAt(folder, "manifest.json", JSON.stringify({ format: "papyra-backup", version: 1, exportedAt: 0, pages: [restored] }));
    execFileSync("zip", ["-q", "-r", zipPath, "."], { cwd: folder });
    await start([{ open: zipPath }, { message: "确定" }]);
    await seedPages([page("5a6b7c8d-9999-4e0f-8a1b-0000000000aa", { title: "旧页" })]);
    const data = appDataDir(home);
    const filesBefore = filesBelow(data);

    // The host dies as the restore sends the call named: the call never arrives.
    const bridge = window.__PAPYRA__ as NonNullable<typeof window.__PAPYRA__>;
    const invoke = bridge.invoke.bind(bridge);
    bridge.invoke = (cmd: string, args?: InvokeArgs, options?) => {
      const query = (args as { query?: unknown } | undefined)?.query;
      if (cmd.endsWith(`|${killAt}`) || query === killAt) {
        void host?.kill();
        host = undefined;
        return new Promise(() => {});
      }
      return invoke(cmd, args, options);
    };
    void restoreBackup();
    while (host !== undefined) await new Promise((resolve) => setTimeout(resolve, 5));

    await start();
    await finishInterruptedRestores();
    const pages = await listPages();
    expect(pages.map((p) => p.title)).toEqual(titles);
    expect(existsSync(join(data, "restore-staging"))).toBe(false);
    if (killAt === "COMMIT") {
      expect(filesBelow(data)).toEqual(filesBefore);
    } else {
      const stored = JSON.parse(pages[0]?.content ?? "").content[0].attrs.filePath as string;
      expect(readFileSync(stored, "utf8")).toBe("附件的内容");
    }
  }, 60_000);

  it("mid-backup leaves the older archive under the chosen name and no part of the new one", async () => {
    home = makeHostHome();
    const zipPath = join(home, "backup.zip");
    writeFileSync(zipPath, "an older archive");
    await start([{ save: zipPath }, { message: "确定" }]);
    const stored = writeFileAt(appDataDir(home), `page-attachments/${pageId}/big.bin`, big());
    await seedPages([page(pageId, { content: doc(attachment(stored)) })]);

    // The archive being written is a file without a name in the folder, open in the host.
    const fds = `/proc/${host?.pid}/fd`;
    const writing = () => readdirSync(fds).some((fd) => {
      try {
        return readlinkSync(join(fds, fd)).startsWith(`${home}/#`);
      } catch {
        return false;
      }
    });
    const backingUp = exportBackup();
    await killOnceStarted(writing);
    expect(await backingUp).toBe(false);
    expect(readFileSync(zipPath, "utf8")).toBe("an older archive");
    expect(readdirSync(home).filter((name) => name.includes("backup.zip"))).toEqual(["backup.zip"]);
  }, 120_000);
});
