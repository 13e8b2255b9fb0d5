// Starts the test build of the real program under WebKitWebDriver with a
// fresh HOME, so every journey begins on a machine that has never seen
// Papyra (or on the HOME an earlier step of the same journey left).
import { spawn, type ChildProcess } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { remote } from "webdriverio";
import { descendantsOf, waitUntilGone } from "./processTree";

export type Browser = Awaited<ReturnType<typeof remote>>;

export interface RunningApp {
  browser: Browser;
  home: string;
  screenshot(name: string): Promise<void>;
  /** Closes the window as a user would; the program should then exit. */
  closeWindow(): Promise<void>;
  /** The processes the driver started: the program (or its wrapper) and WebKit's helpers. */
  processes(): number[];
  close(): Promise<void>;
}

export const program = process.env.PAPYRA_PROGRAM;
const outputDir = process.env.PAPYRA_TEST_OUTPUT ?? join(import.meta.dirname, "..", "output");

export function makeHome(): string {
  const home = mkdtempSync(join(tmpdir(), "papyra-e2e-"));
  for (const dir of [".config", ".local/share", ".cache", "Documents"]) mkdirSync(join(home, dir), { recursive: true });
  return home;
}

export function removeHome(home: string): void {
  rmSync(home, { recursive: true, force: true, maxRetries: 5 });
}

async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      server.close(() => (typeof address === "object" && address ? resolve(address.port) : reject(new Error("no port"))));
    });
  });
}

async function waitForDriver(port: number, driver: ChildProcess): Promise<void> {
  const deadline = Date.now() + 20_000;
  while (Date.now() < deadline) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${driver.exitCode}`);
    try {
      const response = await fetch(`http://127.0.0.1:${port}/status`);
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error("WebKitWebDriver did not start");
}

/** What the test build's dialogs answer, one entry per dialog in the order asked. */
export type DialogAnswer = { open: string | string[] | null } | { save: string | null } | { message: string };

export interface LaunchOptions {
  dialogAnswers?: DialogAnswer[];
  /** Further environment of the program (the test build's update hooks, TMPDIR). */
  environment?: Record<string, string>;
}

/** The environment the program runs in: HOME and the XDG folders inside `home`. */
export function programEnvironment(home: string, options: LaunchOptions = {}, tag = "run"): NodeJS.ProcessEnv {
  const env: NodeJS.ProcessEnv = {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: join(home, ".config"),
    XDG_DATA_HOME: join(home, ".local/share"),
    XDG_CACHE_HOME: join(home, ".cache"),
    // The update check goes to a port that refuses at once, never to the real
    // update server, unless the journey names its own.
    PAPYRA_TEST_UPDATE_MANIFEST_URL: "http://127.0.0.1:1/papyra.json",
    ...options.environment,
  };
  if (options.dialogAnswers !== undefined) {
    const answers = join(home, `dialog-answers-${tag}.json`);
    writeFileSync(answers, JSON.stringify(options.dialogAnswers));
    env.PAPYRA_TEST_DIALOG_ANSWERS = answers;
  }
  return env;
}

export async function launchApp(home: string, binary = program, options: LaunchOptions = {}): Promise<RunningApp> {
  if (!binary) throw new Error("PAPYRA_PROGRAM must name the test build of the program");
  const port = await freePort();
  const env = programEnvironment(home, options, String(port));
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: ["ignore", "inherit", "inherit"] });
  try {
    await waitForDriver(port, driver);
    const browser = await remote({
      hostname: "127.0.0.1",
      port,
      logLevel: "warn",
      capabilities: {
        // WebKitWebDriver accepts any browser that embeds WebKitGTK.
        "webkitgtk:browserOptions": { binary, args: ["--automation"] },
      } as WebdriverIO.Capabilities,
    });
    return {
      browser,
      home,
      async screenshot(name: string) {
        // Let fonts, images and the next frames settle: the driver captures
        // what was last painted.
        await browser.executeAsync((done: () => void) => {
          const images = [...document.images].filter((image) => !image.complete);
          const loaded = images.map((image) => new Promise((ready) => image.addEventListener("load", ready, { once: true })));
          void Promise.all([document.fonts.ready, ...loaded]).then(() =>
            requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 200))),
          );
        });
        mkdirSync(outputDir, { recursive: true });
        writeFileSync(join(outputDir, `${name}.png`), Buffer.from(await browser.takeScreenshot(), "base64"));
      },
      processes() {
        return driver.pid === undefined ? [] : descendantsOf(driver.pid);
      },
      async closeWindow() {
        const processes = driver.pid === undefined ? [] : descendantsOf(driver.pid);
        // The plain protocol request: the client's own closeWindow then
        // switches to a remaining window, and this window stays open for a
        // moment while the page writes what it still holds.
        await fetch(`http://127.0.0.1:${port}/session/${browser.sessionId}/window`, { method: "DELETE" }).catch(() => {});
        await waitUntilGone(processes);
      },
      async close() {
        // Ending the session closes the window, and with it the program, so
        // the driver's connection may drop before it answers.
        const processes = driver.pid === undefined ? [] : descendantsOf(driver.pid);
        await browser.deleteSession().catch(() => {});
        driver.kill();
        await waitUntilGone(processes);
      },
    };
  } catch (error) {
    driver.kill();
    throw error;
  }
}
