// Runs the interface's host calls against the real host services: the
// headless host program (the host's router, permission check and services
// without a window) on a temporary HOME, installed as the page's bridge.
// Tests of the page store and the account use it instead of any imitation.
import { spawn, type ChildProcessWithoutNullStreams } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";
import type { InvokeArgs, InvokeOptions, PapyraBridge } from "../host/bridge";

export interface HeadlessHost {
  /** The HOME the host runs with. */
  home: string;
  /** The host's process id. */
  pid: number;
  /** Ends the host after it has written everything it was sent. */
  stop(): Promise<void>;
  /** Kills the host where it is, as a crash or a power cut would end it. */
  kill(): Promise<void>;
  /** The most memory the host process has held so far (its peak resident size), in MiB. */
  peakResidentMiB(): number;
}

type Reply = { id: number; ok?: unknown; bytes?: string; error?: string } | { callback: number; value: unknown };

const program =
  process.env["PAPYRA_HEADLESS_HOST"] ??
  resolve(import.meta.dirname, "../../build/tests/headless_host/papyra-headless-host");

/** A fresh HOME for hosts that should share their data (a restart). */
export function makeHostHome(): string {
  const home = mkdtempSync(join(tmpdir(), "papyra-ui-"));
  for (const dir of [".config", ".local/share", ".cache", "Documents", "tmp"]) mkdirSync(join(home, dir), { recursive: true });
  return home;
}

function toBase64(bytes: Uint8Array | ArrayBuffer): string {
  return Buffer.from(bytes instanceof ArrayBuffer ? new Uint8Array(bytes) : bytes).toString("base64");
}

function toArrayBuffer(base64: string): ArrayBuffer {
  const bytes = Buffer.from(base64, "base64");
  return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer;
}

export function removeHostHome(home: string): void {
  rmSync(home, { recursive: true, force: true });
}

/** What a dialog of the host answers, one entry per dialog in the order asked. */
export type DialogAnswer = { open: string | string[] | null } | { save: string | null } | { message: string };

/**
 * Sends the host these lines as they are, ends its input and gives back every
 * line it wrote, parsed, and its exit code: for lines the bridge would never
 * send.
 */
export async function exchangeRawLines(home: string, lines: string[]): Promise<{ replies: unknown[]; code: number | null }> {
  const answers = join(home, "dialog-answers-raw.json");
  writeFileSync(answers, "[]");
  const child = spawn(program, [], { env: hostEnvironment(home, answers), stdio: ["pipe", "pipe", "inherit"] });
  const replies: unknown[] = [];
  createInterface({ input: child.stdout }).on("line", (line) => replies.push(JSON.parse(line)));
  const closed = new Promise<number | null>((done) => child.once("close", (code) => done(code)));
  child.stdin.end(lines.map((line) => `${line}\n`).join(""));
  return { replies, code: await closed };
}

function hostEnvironment(home: string, dialogAnswers?: string, updateManifestUrl?: string): NodeJS.ProcessEnv {
  return {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: join(home, ".config"),
    XDG_DATA_HOME: join(home, ".local/share"),
    XDG_CACHE_HOME: join(home, ".cache"),
    // Downloaded installers land inside the test's HOME and go with it.
    TMPDIR: join(home, "tmp"),
    // The built-in manifest address goes here instead; by default a port
    // that refuses at once, so no test ever reaches the real update server.
    PAPYRA_TEST_UPDATE_MANIFEST_URL: updateManifestUrl ?? "http://127.0.0.1:1/papyra.json",
    ...(dialogAnswers === undefined ? {} : { PAPYRA_TEST_DIALOG_ANSWERS: dialogAnswers }),
  };
}

/**
 * Starts the host and installs it as `window.__PAPYRA__`. With `home` (from
 * `makeHostHome`, removed by the caller) the host starts on that folder's
 * data; without it on a new folder, which `stop` removes. Dialogs answer
 * from `dialogAnswers`; a dialog without an answer fails its call. The
 * update check's manifest comes from `updateManifestUrl`.
 */
export async function startHeadlessHost(
  options: { home?: string; dialogAnswers?: DialogAnswer[]; updateManifestUrl?: string } = {},
): Promise<HeadlessHost> {
  if (!existsSync(program)) {
    throw new Error(`the headless host is not built (${program}); scripts/test.sh builds it`);
  }
  const ownsHome = options.home === undefined;
  const home = options.home ?? makeHostHome();
  const answers = join(home, `dialog-answers-${Date.now()}-${Math.random().toString(36).slice(2)}.json`);
  writeFileSync(answers, JSON.stringify(options.dialogAnswers ?? []));
  const child: ChildProcessWithoutNullStreams = spawn(program, [], {
    env: hostEnvironment(home, answers, options.updateManifestUrl),
  });
  const exited = new Promise<number | null>((done) => child.once("exit", (code) => done(code)));
  let stderr = "";
  child.stderr.on("data", (chunk: Buffer) => (stderr += chunk.toString()));

  const pending = new Map<number, { resolve(value: unknown): void; reject(reason: unknown): void }>();
  const callbacks = new Map<number, { callback: (value: unknown) => void; once: boolean }>();
  let nextId = 1;
  let nextCallbackId = 1;

  createInterface({ input: child.stdout }).on("line", (line) => {
    const reply = JSON.parse(line) as Reply;
    if ("callback" in reply) {
      const entry = callbacks.get(reply.callback);
      if (entry?.once) callbacks.delete(reply.callback);
      entry?.callback(reply.value);
      return;
    }
    const call = pending.get(reply.id);
    pending.delete(reply.id);
    if (reply.error !== undefined) call?.reject(reply.error);
    else if (reply.bytes !== undefined) call?.resolve(toArrayBuffer(reply.bytes));
    else call?.resolve(reply.ok ?? null);
  });
  void exited.then((code) => {
    for (const call of pending.values()) call.reject(`headless host exited (${code}): ${stderr}`);
    pending.clear();
  });

  const bridge: PapyraBridge = {
    invoke(cmd: string, args?: InvokeArgs, invokeOptions?: InvokeOptions) {
      const id = nextId++;
      const bytes = args instanceof ArrayBuffer || ArrayBuffer.isView(args);
      const message = bytes
        ? { id, cmd, body: toBase64(args as Uint8Array | ArrayBuffer), headers: invokeOptions?.headers ?? {} }
        : { id, cmd, args: args ?? {} };
      return new Promise((resolve, reject) => {
        pending.set(id, { resolve, reject });
        child.stdin.write(`${JSON.stringify(message)}\n`);
      });
    },
    transformCallback(callback, once = false) {
      const id = nextCallbackId++;
      callbacks.set(id, { callback, once });
      return id;
    },
    unregisterCallback(id) {
      callbacks.delete(id);
    },
    metadata: { windowLabel: "main", webviewLabel: "main" },
  };
  window.__PAPYRA__ = bridge;

  return {
    home,
    pid: child.pid as number,
    async stop() {
      if (window.__PAPYRA__ === bridge) delete window.__PAPYRA__;
      child.stdin.end();
      await exited;
      if (ownsHome) removeHostHome(home);
    },
    peakResidentMiB() {
      const peak = /^VmHWM:\s+(\d+) kB$/m.exec(readFileSync(`/proc/${child.pid}/status`, "utf8"));
      if (peak === null) throw new Error("the host's status names no peak resident size");
      return Number(peak[1]) / 1024;
    },
    async kill() {
      if (window.__PAPYRA__ === bridge) delete window.__PAPYRA__;
      child.kill("SIGKILL");
      await exited;
      if (ownsHome) removeHostHome(home);
    },
  };
}
