import { afterAll, beforeAll, expect, it } from "vitest";
import { launchApp, makeHome, removeHome } from "./harness/app";
import { pageTitle, submitAccountForm } from "./harness/journeys";

let home: string;
beforeAll(() => {
  home = makeHome();
});
afterAll(() => removeHome(home));

it("creates the account on the first start and opens the welcome page", async () => {
  const app = await launchApp(home);
  try {
    await (await app.browser.$(".login-form")).waitForExist({ timeout: 20_000 });
    expect(await (await app.browser.$(".login-subtitle-compact")).getText()).toBe("首次使用，请设置账号");
    // The cursor waits in the user-name field.
    await app.browser.keys([..."ada"]);
    expect(await (await app.browser.$('input[placeholder="用户名"]')).getValue()).toBe("ada");
    await (await app.browser.$('input[placeholder="密码"]')).setValue("secret-1");
    await app.screenshot("first-run-account");
    await submitAccountForm(app.browser, "ada", "secret-1");
    expect(await pageTitle(app.browser)).toBe("欢迎使用 Papyra");
    await app.screenshot("welcome-page");
  } finally {
    await app.close();
  }
});

it("asks for the password on the next start, refuses a wrong one and admits the right one", async () => {
  const app = await launchApp(home);
  try {
    expect(await (await app.browser.$(".login-subtitle-compact")).getText()).toBe("登录");
    await submitAccountForm(app.browser, "ada", "wrong-password", false);
    const error = await app.browser.$(".login-error");
    await error.waitForExist({ timeout: 10_000 });
    await app.screenshot("wrong-password");
    await (await app.browser.$('input[placeholder="密码"]')).setValue("secret-1");
    await (await app.browser.$(".login-submit")).click();
    expect(await pageTitle(app.browser)).toBe("欢迎使用 Papyra");

    const title = await app.browser.$(".page-title-input");
    await title.setValue("我的第一页");
    // The title is saved 350 ms after the last keystroke.
    await app.browser.pause(800);
  } finally {
    await app.close();
  }
});

it("finds the renamed title after a restart", async () => {
  const app = await launchApp(home);
  try {
    await submitAccountForm(app.browser, "ada", "secret-1", false);
    expect(await pageTitle(app.browser)).toBe("我的第一页");
    await app.screenshot("renamed-page");
  } finally {
    await app.close();
  }
});

it("changes the user name and password, and logs in with the new ones after a restart", async () => {
  const first = await launchApp(home);
  try {
    await submitAccountForm(first.browser, "ada", "secret-1", false);
    await pageTitle(first.browser);
    await (await first.browser.$('button[aria-label="修改密码"]')).click();
    const inputs = await first.browser.$$(".change-password-panel input");
    expect(inputs.length).toBe(4);
    // The focus moves into the dialog and Tab goes round its four fields and two buttons only;
    // Escape leaves it open.
    const focusedClass = () =>
      first.browser.execute(() => {
        const focused = document.activeElement;
        return focused?.closest(".change-password-panel") === null ? "outside" : (focused?.className ?? "");
      });
    expect(await inputs[0]?.isFocused()).toBe(true);
    const visited: string[] = [];
    for (let stop = 0; stop < 6; stop += 1) {
      await first.browser.keys(["Tab"]);
      visited.push(await focusedClass());
    }
    expect(visited).toEqual(["", "", "", "ghost-btn", "primary-btn", ""]);
    expect(await inputs[0]?.isFocused()).toBe(true);
    await first.browser.keys(["Escape"]);
    expect(await (await first.browser.$(".change-password-panel")).isExisting()).toBe(true);
    await inputs[0]?.clearValue();
    await inputs[0]?.setValue("grace");
    await inputs[1]?.setValue("secret-1");
    await inputs[2]?.setValue("secret-2");
    await inputs[3]?.setValue("secret-2");
    await (await first.browser.$(".change-password-panel button[type=submit]")).click();
    await (await first.browser.$(".change-password-panel .login-success")).waitForExist({ timeout: 10_000 });
    await first.screenshot("account-dialog");
  } finally {
    await first.close();
  }

  const second = await launchApp(home);
  try {
    await submitAccountForm(second.browser, "ada", "secret-1", false);
    await (await second.browser.$(".login-error")).waitForExist({ timeout: 10_000 });
    await (await second.browser.$('input[placeholder="用户名"]')).setValue("grace");
    await (await second.browser.$('input[placeholder="密码"]')).setValue("secret-2");
    await (await second.browser.$(".login-submit")).click();
    expect(await pageTitle(second.browser)).toBe("我的第一页");
  } finally {
    await second.close();
  }
});
