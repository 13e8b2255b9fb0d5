// Host calls made from inside the program's page, as the interface makes them.
import type { Browser } from "./app";

/** Calls a host command from the page; the promise settles with its value or `{ failure }`. */
export function invoke(browser: Browser, cmd: string, args: Record<string, unknown> = {}): Promise<unknown> {
  return browser.executeAsync(
    (command: string, commandArgs: Record<string, unknown>, done: (value: unknown) => void) => {
      window.__PAPYRA__.invoke(command, commandArgs).then(done, (failure: unknown) => done({ failure }));
    },
    cmd,
    args,
  );
}

/** Sends a host command from the page and returns at once, without its answer. */
export async function send(browser: Browser, cmd: string, args: Record<string, unknown> = {}): Promise<void> {
  await browser.execute(
    (command: string, commandArgs: Record<string, unknown>) => {
      void window.__PAPYRA__.invoke(command, commandArgs).catch(() => {});
    },
    cmd,
    args,
  );
}

/** Runs a statement on the program's database through the page's SQL handle. */
export function sql(browser: Browser, command: "execute" | "select", query: string, values: unknown[] = []): Promise<unknown> {
  return invoke(browser, `plugin:sql|${command}`, { db: "sqlite:papyra.db", query, values });
}
