// Test helpers for the transfer flows over the headless host: the host's
// application data folder on disk and the messages the flows showed.
import { mkdirSync, readdirSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { afterEach } from "vitest";
import type { HostCall } from "../../store/testing/pageTable";
import { makeHostHome, removeHostHome, startHeadlessHost, type DialogAnswer, type HeadlessHost } from "../../test/headlessHost";

/**
 * Starts one headless host per test on a home made first, so that the dialog
 * answers can name files in it; the host and the home go after each test.
 */
export function hostPerTest(): {
  startIn(answers: (home: string) => DialogAnswer[]): Promise<string>;
  /** The host of the running test. */
  host(): HeadlessHost;
} {
  let host: HeadlessHost | undefined;
  let home: string | undefined;
  afterEach(async () => {
    await host?.stop();
    if (home !== undefined) removeHostHome(home);
    host = home = undefined;
  });
  return {
    async startIn(answers) {
      home = makeHostHome();
      host = await startHeadlessHost({ home, dialogAnswers: answers(home) });
      return home;
    },
    host() {
      if (host === undefined) throw new Error("no host was started");
      return host;
    },
  };
}

export function appDataDir(home: string): string {
  return join(home, ".local/share/com.papyra.local");
}

/** Writes a file below the folder and returns its absolute path. */
export function writeFileAt(folder: string, path: string, bytes: Uint8Array | string): string {
  const full = join(folder, path);
  mkdirSync(dirname(full), { recursive: true });
  writeFileSync(full, bytes);
  return full;
}

/** Every file below the folder, as paths relative to it, sorted. */
export function filesBelow(folder: string): string[] {
  const found: string[] = [];
  const walk = (dir: string) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const full = join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else found.push(relative(folder, full));
    }
  };
  try {
    walk(folder);
  } catch {
    // A folder that does not exist holds nothing.
  }
  return found.sort();
}

export interface ShownMessage {
  message: string;
  title: string;
  kind: string;
  buttons?: string[];
}

/** The message dialogs among the recorded calls, in order. */
export function messagesShown(calls: readonly HostCall[]): ShownMessage[] {
  return calls
    .filter((call) => call.cmd === "plugin:dialog|message")
    .map((call) => {
      const args = call.args as { message: string; title: string; kind: string; buttons?: { OkCancelCustom: string[] } };
      const shown: ShownMessage = { message: args.message, title: args.title, kind: args.kind };
      if (args.buttons !== undefined) shown.buttons = args.buttons.OkCancelCustom;
      return shown;
    });
}

/** The options of the file dialogs among the recorded calls, in order. */
export function fileDialogsShown(calls: readonly HostCall[]): { cmd: string; options: Record<string, unknown> }[] {
  return calls
    .filter((call) => call.cmd === "plugin:dialog|open" || call.cmd === "plugin:dialog|save")
    .map((call) => ({ cmd: call.cmd, options: (call.args as { options: Record<string, unknown> }).options }));
}
