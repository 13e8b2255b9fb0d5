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

// The scripts the page has asked for so far, by path: the entry document's
// and every module it preloads (the build's loader preloads each chunk it
// imports). The custom scheme's loads leave no resource timing entries.
async function loadedScripts(): Promise<string[]> {
  return app.browser.execute(() =>
    [...document.querySelectorAll<HTMLScriptElement | HTMLLinkElement>('script[src], link[rel="modulepreload"]')].map(
      (element) => new URL(element instanceof HTMLScriptElement ? element.src : element.href).pathname,
    ),
  );
}

it("shows the login form without the editor's code, which comes as a script once the user types", async () => {
  await (await app.browser.$(".login-form")).waitForExist({ timeout: 20_000 });
  const atLogin = await loadedScripts();
  expect(atLogin.some((path) => /\/index-.*\.js$/.test(path))).toBe(true);
  expect(atLogin.filter((path) => /\/(MainLayout|transfer)-/.test(path))).toEqual([]);

  await (await app.browser.$('input[placeholder="用户名"]')).setValue("莎草");
  await app.browser.waitUntil(async () => (await loadedScripts()).some((path) => path.includes("/MainLayout-")), {
    timeout: 10_000,
  });
  const chunk = (await loadedScripts()).find((path) => path.includes("/MainLayout-"));
  // Only a script served as JavaScript, under the page's policy, imports as a
  // module. (Given as text: the test runner rewrites a function's import().)
  const imported = await app.browser.executeAsync(
    `const [path, done] = arguments;
     import(new URL(path, location.href).href).then(
       (module) => done({ exports: Object.keys(module) }),
       (error) => done({ failed: String(error) }),
     );`,
    chunk ?? "",
  );
  expect(imported).toEqual({ exports: expect.arrayContaining(["MainLayout"]) });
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
