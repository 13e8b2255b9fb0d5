// The page editor's menus, page links, outline, backlinks and icon picker in
// the real program, driven with real keys and clicks.
import { afterAll, beforeAll, expect, it } from "vitest";
import { launchApp, makeHome, removeHome, type Browser, type RunningApp } from "./harness/app";
import { pageTitle, submitAccountForm, typeKeys } from "./harness/journeys";

let home: string;
let app: RunningApp;
let browser: Browser;

beforeAll(async () => {
  home = makeHome();
  app = await launchApp(home);
  browser = app.browser;
  await submitAccountForm(browser, "ada", "secret-1", true);
  await pageTitle(browser);
  await (await browser.$(".note-editor-prose")).waitForExist({ timeout: 20_000 });
});
afterAll(async () => {
  await app?.close();
  removeHome(home);
});

const menuLabels = () =>
  browser.execute(() =>
    [...document.querySelectorAll(".block-insert-menu-host .slash-menu-label")].map((label) => label.textContent),
  );

const type = (text: string) => typeKeys(browser, text);

async function newLineAtEnd(): Promise<void> {
  await (await browser.$(".note-editor-prose")).click();
  await browser.keys(["Control", "End"]);
  await browser.keys(["Enter"]);
}

it("turns a line into a heading from the '/' menu and the '+' beside it", async () => {
  await newLineAtEnd();
  await browser.keys(["/"]);
  await (await browser.$(".block-insert-menu-host .slash-menu")).waitForDisplayed({ timeout: 5_000 });
  expect(await menuLabels()).toHaveLength(21);
  await app.screenshot("insert-menu");
  await type("h2");
  expect(await menuLabels()).toEqual(["标题 2"]);
  await browser.keys(["Enter"]);
  await type("第二节");
  expect(await browser.execute(() => document.querySelector(".note-editor-prose h2:last-of-type")?.textContent)).toBe("第二节");
  expect(await (await browser.$(".block-insert-menu-host")).isExisting()).toBe(false);

  await browser.keys(["Enter"]);
  const plus = await browser.$(".block-insert-trigger");
  await plus.waitForDisplayed({ timeout: 5_000 });
  await plus.click();
  await (await browser.$(".block-insert-menu-host .slash-menu")).waitForDisplayed({ timeout: 5_000 });
  await app.screenshot("insert-menu-from-plus");
  await browser.keys(["Escape"]);
  expect(await (await browser.$(".block-insert-menu-host")).isExisting()).toBe(false);
});

it("shows the headings in the outline and takes the caret to the one clicked", async () => {
  const outline = () =>
    browser.execute(() => [...document.querySelectorAll(".page-outline-nav .outline-item")].map((item) => item.textContent));
  // The outline reads the saved body, which follows the last keystroke by 400 ms.
  await browser.waitUntil(async () => (await outline()).includes("第二节"), { timeout: 5_000 });
  const texts = await outline();
  await (await browser.$(`.page-outline-nav .outline-item:nth-child(${texts.indexOf("第二节") + 1})`)).click();
  const atCaret = await browser.execute(() => {
    const node = window.getSelection()?.anchorNode;
    return (node instanceof Element ? node : node?.parentElement)?.closest("h1, h2, h3, h4, h5, h6")?.textContent ?? null;
  });
  expect(atCaret).toBe("第二节");
  await app.screenshot("outline");
});

it("floats the formatting menu over a selected word", async () => {
  await (await browser.$(".note-editor-prose h2:last-of-type")).doubleClick();
  const menu = await browser.$(".bubble-menu");
  await menu.waitForDisplayed({ timeout: 5_000 });
  await app.screenshot("formatting-menu");
  await (await menu.$("button=B")).click();
  expect(await browser.execute(() => document.querySelector(".note-editor-prose h2:last-of-type strong")?.textContent)).toBe("第二节");
});

it("links another page with '[[', follows the link and lists the backlink there", async () => {
  const firstTitle = await pageTitle(browser);
  await browser.keys(["Control", "n"]);
  await browser.waitUntil(async () => (await pageTitle(browser)) !== firstTitle, { timeout: 10_000 }).catch(() => {});
  await (await browser.$(".page-title-input")).setValue("链接页");
  await (await browser.$(".note-editor-prose")).click();
  await type("见 [[");
  const list = await browser.$("body > .react-renderer .slash-menu");
  await list.waitForDisplayed({ timeout: 5_000 });
  const offered = await browser.execute(() =>
    [...document.querySelectorAll("body > .react-renderer .slash-menu-label")].map((label) => label.textContent),
  );
  expect(offered).toContain(firstTitle);
  expect(offered).not.toContain("链接页");
  await app.screenshot("page-link-list");
  await type(firstTitle.slice(0, 2));
  await browser.keys(["Enter"]);
  const link = await browser.$(".note-editor-prose .page-link");
  expect(await link.getText()).toBe(firstTitle);
  // The link reaches the page list with the save, 400 ms after the last change.
  await browser.pause(1_000);
  await link.click();
  await browser.waitUntil(async () => (await pageTitle(browser)) === firstTitle, { timeout: 10_000 });
  const backlinks = await browser.$(".backlinks-panel");
  await backlinks.waitForDisplayed({ timeout: 5_000 });
  expect(await (await backlinks.$(".backlinks-title")).getText()).toBe("反向链接 (1)");
  expect(await (await backlinks.$(".backlink-btn")).getText()).toBe("链接页");
  await app.screenshot("backlinks");
});

it("changes the page icon from the icon picker", async () => {
  await (await browser.$(".page-icon-btn")).click();
  const picker = await browser.$('.icon-picker-panel[role="dialog"]');
  await picker.waitForDisplayed({ timeout: 5_000 });
  expect(await picker.$$(".icon-picker-item")).toHaveLength(20);
  await app.screenshot("icon-picker");
  await (await picker.$("button=🚀")).click();
  expect(await picker.isExisting()).toBe(false);
  await browser.waitUntil(async () => (await (await browser.$(".page-icon-btn")).getText()) === "🚀", { timeout: 5_000 });
});

it("offers no page for '[[' typed in code, so Enter stays a line break of the code", async () => {
  await newLineAtEnd();
  await type("```");
  await (await browser.$(".code-block-lang-bar")).waitForDisplayed({ timeout: 5_000 });
  await type("x = [[a");
  await browser.pause(300);
  expect(await (await browser.$("body > .react-renderer .slash-menu")).isExisting()).toBe(false);
  await browser.keys(["Enter"]);
  await type("y");
  const code = await browser.execute(() => [...document.querySelectorAll(".note-editor-prose pre code")].at(-1)?.textContent);
  expect(code).toBe("x = [[a\ny");
  await app.screenshot("page-link-not-in-code");
});
