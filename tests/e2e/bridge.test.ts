import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { waitForInterface } from "./harness/journeys";
import { launchApp, makeHome, removeHome, type RunningApp } from "./harness/app";

describe("the program's page and the host", () => {
  let app: RunningApp;
  let home: string;

  beforeAll(async () => {
    home = makeHome();
    app = await launchApp(home);
  });

  afterAll(async () => {
    await app?.close();
    removeHome(home);
  });

  it("loads its start page and gets the version through the bridge", async () => {
    await waitForInterface(app.browser);
    const answer = await app.browser.executeAsync((done: (value: unknown) => void) => {
      window.__PAPYRA__.invoke("plugin:app|version").then(done, (failure: unknown) => done({ failure }));
    });
    expect(answer).toBe("0.2.1");
    await app.screenshot("start-page");
  });

  it("answers nothing to a script that lacks the invoke key", async () => {
    const outcome = await app.browser.executeAsync((done: (value: unknown) => void) => {
      const handler = (window as unknown as { webkit: { messageHandlers: { papyra: { postMessage(m: string): Promise<unknown> } } } })
        .webkit.messageHandlers.papyra;
      const message = JSON.stringify({ cmd: "plugin:app|version", args: {}, key: "not-the-key" });
      handler.postMessage(message).then(
        (value) => done({ value: value ?? null }),
        (failure: unknown) => done({ failure: String(failure) }),
      );
    });
    // WebKit settles an unanswered message with undefined: no value, no error text.
    expect(outcome).toEqual({ value: null });

    const status = await app.browser.executeAsync((done: (value: unknown) => void) => {
      fetch("ipc://localhost/plugin%3Aapp%7Cversion", { method: "POST", body: new Uint8Array([1]) }).then(
        async (response) => done({ status: response.status, body: await response.text() }),
        (error: unknown) => done({ failed: String(error) }),
      );
    });
    expect(status).not.toHaveProperty("body", expect.stringContaining("0.2.1"));
  });

  it("delivers a long result whole and a short one in its envelope", async () => {
    const answer = await app.browser.executeAsync((done: (value: unknown) => void) => {
      const db = "sqlite:papyra.db";
      // About 6 MB of rows with text that needs escaping and characters beyond ASCII.
      const query =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) " +
        "SELECT i, printf('%d \"纸莎\" \\ %s', i, hex(zeroblob(1000))) || char(10) AS text FROM n";
      void (async () => {
        try {
          const rows = (await window.__PAPYRA__.invoke("plugin:sql|select", { db, query, values: [] })) as {
            i: number;
            text: string;
          }[];
          const wrong = rows.findIndex(
            (row, index) => row.i !== index + 1 || row.text !== `${index + 1} "纸莎" \\ ${"00".repeat(1000)}\n`,
          );
          const short = await window.__PAPYRA__.invoke("plugin:sql|select", { db, query: "SELECT 1 AS one", values: [] });
          done({ count: rows.length, wrong, short });
        } catch (failure) {
          done({ failure: String(failure) });
        }
      })();
    });
    expect(answer).toEqual({ count: 3000, wrong: -1, short: [{ one: 1 }] });
  });

  // Such a message once crashed the program while its arguments were copied,
  // before the key was looked at.
  it("drops a message nested 100,000 deep without the key and stays up", async () => {
    const outcome = await app.browser.executeAsync((done: (value: unknown) => void) => {
      const handler = (window as unknown as { webkit: { messageHandlers: { papyra: { postMessage(m: string): Promise<unknown> } } } })
        .webkit.messageHandlers.papyra;
      const deep = `${"[".repeat(100_000)}${"]".repeat(100_000)}`;
      const message = `{"cmd": "plugin:app|version", "key": "not-the-key", "args": {"v": ${deep}}}`;
      handler.postMessage(message).then(
        (value) => done({ value: value ?? null }),
        (failure: unknown) => done({ failure: String(failure) }),
      );
    });
    expect(outcome).toEqual({ value: null });
    const answer = await app.browser.executeAsync((done: (value: unknown) => void) => {
      window.__PAPYRA__.invoke("plugin:app|version").then(done, (failure: unknown) => done({ failure }));
    });
    expect(answer).toBe("0.2.1");
  });

  it("refuses a command the permission tables do not grant, with the fixed text", async () => {
    const answer = await app.browser.executeAsync((done: (value: unknown) => void) => {
      window.__PAPYRA__.invoke("plugin:window|set_title", { label: "main", value: "x" }).then(
        (value) => done({ value }),
        (failure: unknown) => done({ failure }),
      );
    });
    // A reply named "error" would read as a WebDriver failure, hence "failure".
    expect(answer).toEqual({ failure: "Command plugin:window|set_title not allowed by ACL" });
  });
});
