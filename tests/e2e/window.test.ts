import { afterEach, expect, it } from "vitest";
import { waitForInterface } from "./harness/journeys";
import { launchApp, makeHome, program, removeHome } from "./harness/app";
import { waitForExitStatus, wrapProgramRecordingExit } from "./harness/exitCode";

let home = "";
afterEach(() => removeHome(home));

it("starts again on its existing database and exits with 0 when its window closes", async () => {
  home = makeHome();
  const { wrapper, statusFile } = wrapProgramRecordingExit(home, program ?? "");
  for (const start of ["first", "second"]) {
    const app = await launchApp(home, wrapper);
    await waitForInterface(app.browser);
    await app.closeWindow();
    expect(await waitForExitStatus(statusFile), `${start} start`).toBe(0);
    await app.close();
  }
});
