// The interface's web process ending under the window (a crash, a kill): the
// window loads the interface again in a new one, as a fresh start shows it,
// and everything written before is there; a page that ends again at once
// ends the program with the failure shown, instead of restarting in a loop.
import { spawn } from "node:child_process";
import { afterAll, beforeAll, expect, it } from "vitest";
import {
  launchApp,
  makeHome,
  program,
  programEnvironment,
  removeHome,
  type Browser,
  type LaunchOptions,
} from "./harness/app";
import { bodyText, pageTitle, submitAccountForm } from "./harness/journeys";
import { windowOrigin, xdotool } from "./harness/otherPrograms";
import { descendantsOf, processNamed, waitUntilGone } from "./harness/processTree";

let home: string;
beforeAll(async () => {
  home = makeHome();
  const app = await launchApp(home);
  try {
    await submitAccountForm(app.browser, "ada", "secret-1", true);
    await pageTitle(app.browser);
  } finally {
    await app.close();
  }
});
afterAll(() => removeHome(home));

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

// The driver ends its session, and closes the window, when the page it
// drives dies; so the program runs on its own here, and the new page is used
// as a person would: with keys and the mouse on the window.
interface Direct {
  pid: number;
  ended: Promise<number | null>;
}

function startDirectly(options: LaunchOptions = {}): Direct {
  const child = spawn(program ?? "", [], { env: programEnvironment(home, options, "direct"), stdio: "ignore" });
  if (child.pid === undefined) throw new Error("the program did not start");
  const ended = new Promise<number | null>((resolve) => child.on("exit", (code) => resolve(code)));
  return { pid: child.pid, ended };
}

async function stop(direct: Direct): Promise<void> {
  const processes = [direct.pid, ...descendantsOf(direct.pid)];
  await waitUntilGone(processes, 0);
}

async function firstWebProcess(pid: number, not?: number): Promise<number> {
  const deadline = Date.now() + 20_000;
  while (Date.now() < deadline) {
    const found = processNamed(descendantsOf(pid), "WebKitWebProcess");
    if (found !== undefined && found !== not) return found;
    await pause(100);
  }
  throw new Error("no web process");
}

async function withinSeconds<T>(value: Promise<T>, seconds: number): Promise<T | "still running"> {
  return Promise.race([value, pause(seconds * 1000).then(() => "still running" as const)]);
}

it.each(["SIGKILL", "SIGABRT"] as const)("is back at the interface and usable after %s to its web process", async (signal) => {
  const direct = startDirectly();
  try {
    const dead = await firstWebProcess(direct.pid);
    await pause(3_000);
    process.kill(dead, signal);
    await firstWebProcess(direct.pid, dead);
    // The login screen, its user name field focused, as at a fresh start.
    await pause(3_000);
    const window = (await xdotool("search", "--onlyvisible", "--name", "^纸莎簿")).split("\n")[0] ?? "";
    await xdotool("windowfocus", "--sync", window);
    await xdotool("type", "--delay", "30", "ada");
    await xdotool("key", "Tab");
    await xdotool("type", "--delay", "30", "secret-1");
    await xdotool("key", "Return");
    await pause(3_000);
    // Into the open page's body, well below its last line, then to its end.
    const [x, y] = await windowOrigin();
    await xdotool("mousemove", String(x + 800), String(y + 600), "click", "1");
    await xdotool("key", "ctrl+End");
    await xdotool("type", "--delay", "30", ` after ${signal}`);
    await pause(1_000);
    process.kill(direct.pid, "SIGTERM");
    expect(await withinSeconds(direct.ended, 10)).toBe(0);
  } finally {
    await stop(direct);
  }

  const again = await launchApp(home);
  try {
    await submitAccountForm(again.browser, "ada", "secret-1", false);
    await pageTitle(again.browser);
    expect(await bodyText(again.browser)).toContain(`after ${signal}`);
  } finally {
    await again.close();
  }
});

it("ends with the failure shown when the new web process ends at once too", async () => {
  // The failure's one button, pressed by the test build's prepared answer.
  const direct = startDirectly({ dialogAnswers: [{ message: "Ok" }] });
  try {
    const first = await firstWebProcess(direct.pid);
    await pause(2_000);
    process.kill(first, "SIGKILL");
    process.kill(await firstWebProcess(direct.pid, first), "SIGKILL");
    expect(await withinSeconds(direct.ended, 20)).toBe(1);
  } finally {
    await stop(direct);
  }
});
