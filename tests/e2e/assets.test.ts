import { copyFileSync, mkdirSync, truncateSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, expect, it } from "vitest";
import { waitForInterface } from "./harness/journeys";
import { launchApp, makeHome, removeHome, type RunningApp } from "./harness/app";
import { invoke } from "./harness/invoke";

let app: RunningApp;
let home: string;
let stored: string;
let outside: string;

beforeAll(async () => {
  home = makeHome();
  const picture = join(import.meta.dirname, "../../ui/public/1.png");
  const pageFolder = join(home, ".local/share/com.papyra.local/page-assets/page-1");
  mkdirSync(pageFolder, { recursive: true });
  stored = join(pageFolder, "图 1.png");
  outside = join(home, "Documents/private.png");
  copyFileSync(picture, stored);
  copyFileSync(picture, outside);
  app = await launchApp(home);
});

afterAll(async () => {
  await app?.close();
  removeHome(home);
});

async function showImage(path: string): Promise<number> {
  return app.browser.executeAsync((file: string, done: (width: number) => void) => {
    const image = new Image();
    image.onload = () => done(image.naturalWidth);
    image.onerror = () => done(0);
    image.src = `asset://localhost/${encodeURIComponent(file)}`;
  }, path);
}

it("shows a stored image through the asset protocol and nothing outside its scope", async () => {
  await waitForInterface(app.browser);
  expect(await showImage(stored)).toBe(64);
  expect(await showImage(outside)).toBe(0);
  expect(await showImage(join(home, ".local/share/com.papyra.local/../../../Documents/private.png"))).toBe(0);
});

// A file larger than memory once ended the program, through read_file and
// through the asset protocol alike; the sparse file takes no room on the disk.
it("answers a file of 100 GB with an error and stays up", async () => {
  await waitForInterface(app.browser);
  const huge = join(home, ".local/share/com.papyra.local/page-assets/page-1/huge.png");
  writeFileSync(huge, "");
  truncateSync(huge, 100 * 2 ** 30);
  expect(await invoke(app.browser, "plugin:fs|read_file", { path: huge })).toEqual({
    failure: `cannot read ${huge}: too large to hold in memory`,
  });
  expect(await showImage(huge)).toBe(0);
  expect(await showImage(stored)).toBe(64);
});
