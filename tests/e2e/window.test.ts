import { afterEach, expect, it } from "vitest";
import { launchApp, makeHome, program, removeHome } from "./harness/app";
import { waitForExitStatus, wrapProgramRecordingExit } from "./harness/exitCode";

let home = "";
afterEach(() => removeHome(home));

it("starts again on its existing database and exits with 0 when its window closes", async () => {
  home = makeHome();
  const { wrapper, statusFile } = wrapProgramRecordingExit(home, program ?? "");
  for (const start of ["first", "second"]) {
    const app = await launchApp(home, wrapper);
    const version = await app.browser.$("#app-version");
    await version.waitUntil(async () => (await version.getText()) === "0.2.1", { timeout: 20_000 });
    await app.closeWindow();
    expect(await waitForExitStatus(statusFile), `${start} start`).toBe(0);
    await app.close();
  }
});
