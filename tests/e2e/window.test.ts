import { basename } from "node:path";
import { afterEach, expect, it } from "vitest";
import { waitForInterface } from "./harness/journeys";
import { launchApp, makeHome, program, removeHome, type RunningApp } from "./harness/app";
import { runProgram } from "./harness/directRun";
import { waitForExitStatus, wrapProgramRecordingExit } from "./harness/exitCode";
import { invoke, send } from "./harness/invoke";
import { processNamed } from "./harness/processTree";

let home = "";
let running: RunningApp | undefined;
afterEach(async () => {
  await running?.close();
  running = undefined;
  removeHome(home);
});

const db = "sqlite:papyra.db";
const runaway = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n";

async function notes(app: RunningApp): Promise<unknown> {
  return invoke(app.browser, "plugin:sql|select", { db, query: "SELECT text FROM notes ORDER BY rowid", values: [] });
}

async function note(app: RunningApp, text: string): Promise<unknown> {
  return invoke(app.browser, "plugin:sql|execute", { db, query: "INSERT INTO notes VALUES ($1)", values: [text] });
}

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

it("hands a second start over to the running program, which keeps every write", async () => {
  home = makeHome();
  running = await launchApp(home);
  await waitForInterface(running.browser);
  await invoke(running.browser, "plugin:sql|execute", { db, query: "CREATE TABLE notes (text TEXT)", values: [] });
  await note(running, "before");

  const second = await runProgram(home);
  expect(second).toMatchObject({ code: 0, signal: null });

  await note(running, "after");
  expect(await notes(running)).toEqual([{ text: "before" }, { text: "after" }]);
});

it("ends within seconds of closing while a statement never ends, with the queued writes stored", async () => {
  home = makeHome();
  const { wrapper, statusFile } = wrapProgramRecordingExit(home, program ?? "");
  const app = await launchApp(home, wrapper);
  await waitForInterface(app.browser);
  await invoke(app.browser, "plugin:sql|execute", { db, query: "CREATE TABLE notes (text TEXT)", values: [] });
  await send(app.browser, "plugin:sql|select", { db, query: runaway, values: [] });
  await send(app.browser, "plugin:sql|execute", { db, query: "INSERT INTO notes VALUES ('queued')", values: [] });
  await new Promise((resolve) => setTimeout(resolve, 300));
  await app.closeWindow();
  expect(await waitForExitStatus(statusFile, 20_000)).toBe(0);
  await app.close();

  running = await launchApp(home);
  await waitForInterface(running.browser);
  expect(await notes(running)).toEqual([{ text: "queued" }]);
});

it("ends with 0 when long replies are still parked and statements queued as it closes, storing the queued writes", async () => {
  home = makeHome();
  const { wrapper, statusFile } = wrapProgramRecordingExit(home, program ?? "");
  const app = await launchApp(home, wrapper);
  await waitForInterface(app.browser);
  await invoke(app.browser, "plugin:sql|execute", { db, query: "CREATE TABLE notes (text TEXT)", values: [] });
  // Megabytes of rows each: their replies are parked for the page to collect,
  // and the last ones are still there as the window goes.
  const large = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) SELECT i, printf('%0100d', i) AS t FROM n";
  const slow = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) SELECT count(*) FROM n";
  await send(app.browser, "plugin:sql|select", { db, query: slow, values: [] });
  for (let n = 0; n < 30; n += 1) await send(app.browser, "plugin:sql|select", { db, query: large, values: [] });
  for (const round of [1, 2, 3, 4]) {
    await send(app.browser, "plugin:sql|execute", { db, query: "INSERT INTO notes VALUES ($1)", values: [`queued ${round}`] });
  }
  await new Promise((resolve) => setTimeout(resolve, 1_000));
  // Asked to close the way the close button asks, without waiting on the driver.
  process.kill(processNamed(app.processes(), basename(program ?? "")) as number, "SIGTERM");
  expect(await waitForExitStatus(statusFile, 30_000)).toBe(0);
  await app.close();

  running = await launchApp(home);
  await waitForInterface(running.browser);
  expect(await notes(running)).toEqual([1, 2, 3, 4].map((round) => ({ text: `queued ${round}` })));
});

it("fits a window size far beyond the screen to the screen", async () => {
  home = makeHome();
  running = await launchApp(home);
  await waitForInterface(running.browser);
  const huge = { Logical: { width: 40000, height: 40000 } };
  expect(await invoke(running.browser, "plugin:window|set_min_size", { label: "main", value: huge })).toBeNull();
  expect(await invoke(running.browser, "plugin:window|set_size", { label: "main", value: huge })).toBeNull();
  await new Promise((resolve) => setTimeout(resolve, 500));
  const size = (await invoke(running.browser, "plugin:window|inner_size", { label: "main" })) as {
    width: number;
    height: number;
  };
  expect(size.width).toBeLessThanOrEqual(1280);
  expect(size.height).toBeLessThanOrEqual(900);
});
