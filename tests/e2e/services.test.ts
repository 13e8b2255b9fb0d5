import { join } from "node:path";
import { afterAll, beforeAll, expect, it } from "vitest";
import { waitForInterface } from "./harness/journeys";
import { launchApp, makeHome, removeHome, type RunningApp } from "./harness/app";

let app: RunningApp;
let home: string;

beforeAll(async () => {
  home = makeHome();
  app = await launchApp(home);
  await waitForInterface(app.browser);
});

afterAll(async () => {
  await app?.close();
  removeHome(home);
});

type Outcome = { value?: unknown; failure?: unknown };

it("carries file contents both ways over the byte channel unchanged", async () => {
  const file = join(home, ".local/share/com.papyra.local/page-assets/p1/blob.bin");
  const outcome = (await app.browser.executeAsync((path: string, done: (o: unknown) => void) => {
    const bridge = window.__PAPYRA__;
    const bytes = new Uint8Array(3 * 1024 * 1024).map((_, i) => (i * 31 + 7) % 256);
    const headers = { path: encodeURIComponent(path), options: "{}" };
    bridge
      .invoke("plugin:fs|mkdir", { path: path.slice(0, path.lastIndexOf("/")), options: { recursive: true } })
      .then(() => bridge.invoke("plugin:fs|write_file", bytes, { headers }))
      .then(() => bridge.invoke("plugin:fs|read_file", { path }))
      .then((buffer) => {
        const back = new Uint8Array(buffer as ArrayBuffer);
        done({ value: back.length === bytes.length && back.every((b, i) => b === bytes[i]) });
      })
      .catch((failure: unknown) => done({ failure }));
  }, file)) as Outcome;
  expect(outcome).toEqual({ value: true });
});

it("refuses a device and the web view's own data with clear errors", async () => {
  const denied = join(home, ".local/share/com.papyra.local/localstorage/x");
  const outcomes = (await app.browser.executeAsync((path: string, done: (o: unknown) => void) => {
    const bridge = window.__PAPYRA__;
    const settle = (call: Promise<unknown>) =>
      call.then(
        (value) => ({ value }),
        (failure: unknown) => ({ failure }),
      );
    Promise.all([
      settle(bridge.invoke("plugin:fs|read_file", { path: "/dev/zero" })),
      settle(bridge.invoke("plugin:fs|read_file", { path })),
    ]).then(done);
  }, denied)) as Outcome[];
  expect(String(outcomes[0]?.failure)).toContain("not a regular file");
  expect(outcomes[1]).toEqual({ failure: `forbidden path: ${denied}` });
});

it("delivers events the page listens to", async () => {
  const received = await app.browser.executeAsync((done: (o: unknown) => void) => {
    const bridge = window.__PAPYRA__;
    const handler = bridge.transformCallback((event) => done(event));
    bridge
      .invoke("plugin:event|listen", { event: "journey-check", target: { kind: "Any" }, handler })
      .then(() => bridge.invoke("plugin:event|emit", { event: "journey-check", payload: { downloaded: 5 } }))
      .catch((failure: unknown) => done({ failure }));
  });
  expect(received).toMatchObject({ event: "journey-check", payload: { downloaded: 5 } });
});
