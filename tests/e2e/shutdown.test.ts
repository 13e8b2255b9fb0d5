// Ending the program from outside: a logout, a shutdown or Ctrl+C sends a
// signal, and the program answers it as it answers the close button, so what
// was typed just before is written and it exits with 0.
import { basename } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { makeHome, program, removeHome } from "./harness/app";
import { waitForExitStatus, wrapProgramRecordingExit } from "./harness/exitCode";
import { bodyText, startLoggedIn, typeKeys } from "./harness/journeys";
import { processNamed } from "./harness/processTree";

let home: string;
beforeAll(() => {
  home = makeHome();
});
afterAll(() => removeHome(home));

const start = (binary?: string, firstRun = false) => startLoggedIn(home, { binary, firstRun });

describe("a termination signal", () => {
  let first = true;

  it.each(["SIGTERM", "SIGINT", "SIGHUP"] as const)("%s right after typing loses nothing", async (signal) => {
    const { wrapper, statusFile } = wrapProgramRecordingExit(home, program ?? "");
    const app = await start(wrapper, first);
    first = false;
    const typed = `${signal.toLowerCase()} at once`;
    try {
      await (await app.browser.$(".note-editor-prose")).click();
      await app.browser.keys(["Control", "End"]);
      await app.browser.keys(["Enter"]);
      await typeKeys(app.browser, typed);
      const pid = processNamed(app.processes(), basename(program ?? ""));
      expect(pid).toBeDefined();
      process.kill(pid as number, signal);
      expect(await waitForExitStatus(statusFile, 10_000)).toBe(0);
    } finally {
      await app.close();
    }
    const again = await start();
    try {
      expect(await bodyText(again.browser)).toContain(typed);
    } finally {
      await again.close();
    }
  });
});
