// Steps that many journeys share: the account form and the page title.
import type { Browser } from "./app";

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
