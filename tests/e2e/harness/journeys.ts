// Steps that many journeys share: the account form, the page title, the
// logged-in start and typing into the body.
import { launchApp, type Browser, type LaunchOptions, type RunningApp } from "./app";

export async function submitAccountForm(browser: Browser, username: string, password: string, repeat = true) {
  const form = await browser.$(".login-form");
  await form.waitForExist({ timeout: 20_000 });
  await (await browser.$('input[placeholder="用户名"]')).setValue(username);
  await (await browser.$('input[placeholder="密码"]')).setValue(password);
  if (repeat) await (await browser.$('input[placeholder="再次输入密码"]')).setValue(password);
  await (await browser.$(".login-submit")).click();
}

export async function pageTitle(browser: Browser): Promise<string> {
  const input = await browser.$(".page-title-input");
  await input.waitForExist({ timeout: 20_000 });
  await browser.waitUntil(async () => (await input.getValue()) !== "", { timeout: 10_000 }).catch(() => {});
  return input.getValue();
}

/**
 * Types one key after another. (The client's keys command with several keys
 * holds them all down until the end, so a repeated key would be lost.)
 */
export async function typeKeys(browser: Browser, text: string): Promise<void> {
  for (const key of text) await browser.keys(key);
}

/** Waits until the interface has rendered its first screen. */
export async function waitForInterface(browser: Browser): Promise<void> {
  await (await browser.$("#root > *")).waitForExist({ timeout: 20_000 });
}

export interface LoggedInStart {
  binary?: string;
  options?: LaunchOptions;
  /** Makes the account instead of logging in to it. */
  firstRun?: boolean;
}

/** Starts the program, logs in as "ada" and waits for the open page's editor. */
export async function startLoggedIn(home: string, { binary, options = {}, firstRun = false }: LoggedInStart = {}): Promise<RunningApp> {
  const app = await launchApp(home, binary, options);
  await submitAccountForm(app.browser, "ada", "secret-1", firstRun);
  await pageTitle(app.browser);
  await (await app.browser.$(".note-editor-prose")).waitForExist({ timeout: 20_000 });
  return app;
}

export function bodyText(browser: Browser): Promise<string> {
  return browser.execute(() => document.querySelector(".note-editor-prose")?.textContent ?? "");
}

/** Types on a new line at the end of the body. */
export async function typeAtEnd(browser: Browser, text: string): Promise<void> {
  await (await browser.$(".note-editor-prose")).click();
  await browser.keys(["Control", "End"]);
  await browser.keys(["Enter"]);
  await typeKeys(browser, text);
}
