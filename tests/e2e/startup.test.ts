// A start on a damaged database: the program still ends abnormally, but shows
// its report in a dialog first (answered here by the test build's preset
// answers) and leaves the file exactly as it was.
import { mkdirSync, readFileSync, statSync, truncateSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, expect, it } from "vitest";
import { waitForInterface } from "./harness/journeys";
import { launchApp, makeHome, removeHome } from "./harness/app";
import { runProgram } from "./harness/directRun";

let home = "";
afterEach(() => removeHome(home));

const databaseOf = (folder: string) => join(folder, ".config/com.papyra.local/papyra.db");

async function startedDatabase(): Promise<Buffer> {
  const app = await launchApp(home);
  await waitForInterface(app.browser);
  await app.close();
  return readFileSync(databaseOf(home));
}

it("shows the report of a damaged database in a dialog, ends abnormally and leaves the file untouched", async () => {
  home = makeHome();
  const database = databaseOf(home);
  const whole = await startedDatabase();
  const damages: { name: string; damage: () => void }[] = [
    { name: "half a file", damage: () => truncateSync(database, Math.floor(whole.length / 2)) },
    { name: "a foreign file", damage: () => writeFileSync(database, "a shopping list, not a database\n".repeat(200)) },
  ];
  for (const { name, damage } of damages) {
    writeFileSync(database, whole);
    damage();
    const before = readFileSync(database);
    const ended = await runProgram(home, { dialogAnswers: [{ message: "确定" }] });
    expect(ended.signal, name).toBe("SIGABRT");
    expect(ended.stderr, name).toContain("papyra: error while running the application");
    expect(ended.stderr, name).not.toContain("could not be shown");
    expect(readFileSync(database).equals(before), name).toBe(true);
  }
});

it("asks for the dialog even when nothing can answer it, and a folder in the file's place stays", async () => {
  home = makeHome();
  const database = databaseOf(home);
  mkdirSync(database, { recursive: true });
  const ended = await runProgram(home, { dialogAnswers: [] });
  expect(ended.signal).toBe("SIGABRT");
  expect(ended.stderr).toContain("the report could not be shown: no preset dialog answer left for message");
  expect(statSync(database).isDirectory()).toBe(true);
});
