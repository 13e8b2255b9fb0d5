import { createRoot, type Root } from "react-dom/client";
import { afterEach, describe, expect, it, vi } from "vitest";
import { watchHostCalls } from "../store/testing/pageTable";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { createAuthAccount, getAuthAccount } from "./authAccount";
import page from "../index.html?raw";
import { LoginScreen } from "./LoginScreen";
import { eventually, field, fieldLabels, now, press, typeInto } from "../test/drivers";

let host: HeadlessHost | undefined;
let root: Root | undefined;
afterEach(async () => {
  now(() => root?.unmount());
  root = undefined;
  document.body.innerHTML = "";
  await host?.stop();
  host = undefined;
});

function mount() {
  const onSuccess = vi.fn();
  const container = document.body.appendChild(document.createElement("div"));
  const mounted = createRoot(container);
  root = mounted;
  now(() => mounted.render(<LoginScreen onSuccess={onSuccess} />));
  return { container, onSuccess };
}

const text = (container: Element, selector: string) => container.querySelector(selector)?.textContent ?? null;
const submitButton = (container: Element) => container.querySelector<HTMLButtonElement>("button.login-submit")!;

describe("LoginScreen's first look", () => {
  // The page paints this before its script runs; the first render replaces it
  // with the screen itself, so the two must be the same (the picture is set
  // by the script: the page's policy refuses inline style attributes).
  it("is the markup the page shows before the script runs", async () => {
    host = await startHeadlessHost();
    const firstLook = /<div id="root">(.*)<\/div>\s*<\/body>/s.exec(page)?.[1];
    const { container } = mount();
    const checking = container.cloneNode(true) as HTMLElement;
    checking.querySelector(".login-screen")?.removeAttribute("style");
    expect(firstLook).toBe(checking.innerHTML);
  });
});

describe("LoginScreen on the first run", () => {
  it("checks, then creates the account and admits the run once", async () => {
    host = await startHeadlessHost();
    const { container, onSuccess } = mount();
    expect(text(container, ".login-card > p.login-hint")).toBe("正在检查账号…");
    expect(document.documentElement.classList.contains("login-mode")).toBe(true);
    expect(document.body.classList.contains("login-mode")).toBe(true);
    const screen = container.querySelector<HTMLElement>("div.login-screen")!;
    expect(screen.style.backgroundImage).toBe('url("/back.png")');
    expect(container.querySelector("img.login-app-icon")?.getAttribute("src")).toBe("/0.png");
    expect(text(container, ".login-brand-compact > span.login-title-inline")).toBe("纸莎簿");

    await eventually(() => expect(text(container, "form.login-form > p.login-subtitle-compact")).toBe("首次使用，请设置账号"));
    expect(container.querySelector(".login-hint")).toBeNull();
    expect(fieldLabels(container)).toEqual(["用户名", "密码", "确认"]);
    expect(document.activeElement).toBe(field(container, "用户名"));
    expect(field(container, "密码").autocomplete).toBe("new-password");
    expect(field(container, "确认").placeholder).toBe("再次输入密码");
    expect(submitButton(container).textContent).toBe("创建并进入");

    typeInto(field(container, "用户名"), "  作者 ");
    typeInto(field(container, "密码"), "my pass");
    typeInto(field(container, "确认"), "my pasx");
    press(submitButton(container));
    await eventually(() => expect(text(container, "p.login-error")).toBe("两次输入的密码不一致"));
    expect(await getAuthAccount()).toBeNull();

    typeInto(field(container, "确认"), "my pass");
    press(submitButton(container));
    expect(container.querySelector(".login-error")).toBeNull();
    expect(submitButton(container).textContent).toBe("请稍候…");
    expect(submitButton(container).disabled).toBe(true);
    await eventually(() => expect(onSuccess).toHaveBeenCalledOnce());
    expect((await getAuthAccount())?.username).toBe("作者");

    now(() => root?.unmount());
    root = undefined;
    expect(document.documentElement.classList.contains("login-mode")).toBe(false);
    expect(document.body.classList.contains("login-mode")).toBe(false);
  });

  it("shows the account layer's message for a user name of spaces", async () => {
    host = await startHeadlessHost();
    const { container, onSuccess } = mount();
    await eventually(() => expect(fieldLabels(container)).toHaveLength(3));
    typeInto(field(container, "用户名"), "   ");
    typeInto(field(container, "密码"), "my pass");
    typeInto(field(container, "确认"), "my pass");
    press(submitButton(container));
    await eventually(() => expect(text(container, "p.login-error")).toBe("用户名不能为空"));
    expect(submitButton(container).disabled).toBe(false);
    expect(onSuccess).not.toHaveBeenCalled();
  });
});

describe("LoginScreen with an account", () => {
  it("refuses a wrong password keeping the fields, then admits the right one", async () => {
    host = await startHeadlessHost();
    await createAuthAccount("作者", "right pass");
    const { container, onSuccess } = mount();
    await eventually(() => expect(text(container, "p.login-subtitle-compact")).toBe("登录"));
    expect(fieldLabels(container)).toEqual(["用户名", "密码"]);
    expect(document.activeElement).toBe(field(container, "用户名"));
    expect(field(container, "密码").autocomplete).toBe("current-password");
    expect(submitButton(container).textContent).toBe("进入");

    const calls = watchHostCalls();
    typeInto(field(container, "用户名"), "作者");
    typeInto(field(container, "密码"), "wrong pass");
    press(submitButton(container));
    expect(submitButton(container).textContent).toBe("请稍候…");
    press(submitButton(container));
    await eventually(() => expect(text(container, "p.login-error")).toBe("用户名或密码不正确"));
    expect(calls).toHaveLength(1);
    expect(field(container, "用户名").value).toBe("作者");
    expect(field(container, "密码").value).toBe("wrong pass");
    expect(submitButton(container).textContent).toBe("进入");
    expect(onSuccess).not.toHaveBeenCalled();

    typeInto(field(container, "密码"), "right pass");
    press(submitButton(container));
    await eventually(() => expect(onSuccess).toHaveBeenCalledOnce());
  });
});

describe("LoginScreen without a database", () => {
  it("shows the login form with the failure, and again on every attempt", async () => {
    const { container, onSuccess } = mount();
    await eventually(() => expect(text(container, "p.login-error")).toBe("SQLite 仅在桌面应用中可用"));
    expect(text(container, "p.login-subtitle-compact")).toBe("登录");
    typeInto(field(container, "用户名"), "作者");
    typeInto(field(container, "密码"), "my pass");
    press(submitButton(container));
    expect(container.querySelector(".login-error")).toBeNull();
    await eventually(() => expect(text(container, "p.login-error")).toBe("SQLite 仅在桌面应用中可用"));
    expect(onSuccess).not.toHaveBeenCalled();
  });
});
