import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { watchHostCalls } from "../store/testing/pageTable";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { createAuthAccount, verifyLogin } from "./authAccount";
import { ChangePasswordModal } from "./ChangePasswordModal";
import { eventually, field, fieldLabels, now, press, typeInto } from "../test/drivers";

let host: HeadlessHost;
let root: Root;
let container: HTMLElement;
const onClose = vi.fn();

beforeEach(async () => {
  host = await startHeadlessHost();
  await createAuthAccount("作者", "old pass");
  container = document.body.appendChild(document.createElement("div"));
  root = createRoot(container);
});
afterEach(async () => {
  now(() => root.unmount());
  document.body.innerHTML = "";
  onClose.mockReset();
  await host.stop();
});

function render(open: boolean) {
  now(() => root.render(<ChangePasswordModal open={open} onClose={onClose} />));
}

const text = (selector: string) => container.querySelector(selector)?.textContent ?? null;
const saveButton = () => container.querySelector<HTMLButtonElement>(".modal-actions > button.primary-btn")!;

async function openWithName() {
  render(true);
  await eventually(() => expect(field(container, "用户名").value).toBe("作者"));
}

function fill(current: string, next: string, confirm: string) {
  typeInto(field(container, "当前密码"), current);
  typeInto(field(container, "新密码"), next);
  typeInto(field(container, "确认新密码"), confirm);
}

describe("ChangePasswordModal", () => {
  it("renders nothing while closed, and the dialog with the stored name when opened", async () => {
    render(false);
    expect(container.innerHTML).toBe("");
    await openWithName();
    const panel = container.querySelector(".modal-overlay[role=presentation] > .modal-panel.change-password-panel");
    expect(panel?.getAttribute("role")).toBe("dialog");
    expect(panel?.getAttribute("aria-label")).toBe("修改密码");
    expect(text("h3.modal-title")).toBe("修改用户名和密码");
    expect(fieldLabels(container)).toEqual(["用户名", "当前密码", "新密码", "确认新密码"]);
    expect(saveButton().textContent).toBe("保存");

    press(panel!);
    expect(onClose).not.toHaveBeenCalled();
    press(container.querySelector(".modal-overlay")!);
    expect(onClose).toHaveBeenCalledOnce();
    press(container.querySelector(".modal-actions > button.ghost-btn")!);
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it("checks the confirmation first, then the account layer's rules, and saves", async () => {
    await openWithName();
    const calls = watchHostCalls();
    // A password too short for either field's minimum length: the browser stops it.
    for (const [next, confirm] of [["abc", "abcd"], ["abcd", "abc"]] as const) {
      fill("old pass", next, confirm);
      press(saveButton());
      expect(container.querySelector(".login-error")).toBeNull();
    }

    fill("old pass", "new pass", "new pasx");
    press(saveButton());
    expect(text("p.login-error")).toBe("两次输入的新密码不一致");
    expect(saveButton().disabled).toBe(false);
    expect(calls).toHaveLength(0);


    fill("wrong pass", "new pass", "new pass");
    press(saveButton());
    expect(container.querySelector(".login-error")).toBeNull();
    expect(saveButton().textContent).toBe("保存中…");
    expect(saveButton().disabled).toBe(true);
    await eventually(() => expect(text("p.login-error")).toBe("当前密码不正确"));
    expect(saveButton().textContent).toBe("保存");

    typeInto(field(container, "用户名"), " 新名字 ");
    fill("old pass", "new pass", "new pass");
    press(saveButton());
    await eventually(() => expect(text("p.login-success")).toBe("账号信息已更新"));
    expect(container.querySelector(".login-error")).toBeNull();
    expect(field(container, "用户名").value).toBe(" 新名字 ");
    for (const label of ["当前密码", "新密码", "确认新密码"]) expect(field(container, label).value).toBe("");
    expect(await verifyLogin("新名字", "new pass")).toBe(true);
    expect(onClose).not.toHaveBeenCalled();
  });

  it("takes the focus when it opens, keeps Tab inside while open and gives the focus back when closed", async () => {
    const opener = document.body.appendChild(document.createElement("button"));
    opener.focus();
    await openWithName();
    const stops = [
      ...["用户名", "当前密码", "新密码", "确认新密码"].map((label) => field(container, label)),
      container.querySelector<HTMLElement>(".modal-actions > button.ghost-btn"),
      saveButton(),
    ];
    expect(document.activeElement).toBe(stops[0]);
    const tab = (init: KeyboardEventInit = {}) => {
      const event = new KeyboardEvent("keydown", { key: "Tab", bubbles: true, cancelable: true, ...init });
      now(() => (document.activeElement ?? document.body).dispatchEvent(event));
      return event.defaultPrevented;
    };
    const walked = stops.map(() => (tab(), document.activeElement));
    expect(walked).toEqual([...stops.slice(1), stops[0]]);
    tab({ shiftKey: true });
    expect(document.activeElement).toBe(saveButton());

    // A click on the panel's text leaves the focus on nothing; Tab comes back in, not to the page behind.
    saveButton().blur();
    expect(tab()).toBe(true);
    expect(document.activeElement).toBe(stops[0]);
    // While a save runs its button is not a stop.
    fill("old pass", "new pass", "new pass");
    press(saveButton());
    expect(saveButton().disabled).toBe(true);
    field(container, "确认新密码").focus();
    tab();
    expect(document.activeElement).toBe(stops[4]);
    tab();
    expect(document.activeElement).toBe(stops[0]);
    await eventually(() => expect(text("p.login-success")).toBe("账号信息已更新"));

    now(() => document.activeElement?.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true })));
    expect(container.querySelector(".modal-panel")).not.toBeNull();
    render(false);
    expect(document.activeElement).toBe(opener);
    expect(onClose).not.toHaveBeenCalled();
  });

  it("empties the passwords and the messages each time it opens", async () => {
    await openWithName();
    fill("old pass", "new pass", "new pass");
    press(saveButton());
    await eventually(() => expect(text("p.login-success")).toBe("账号信息已更新"));
    fill("typed", "typed", "typed");

    render(false);
    render(true);
    expect(container.querySelector(".login-success")).toBeNull();
    for (const label of ["当前密码", "新密码", "确认新密码"]) expect(field(container, label).value).toBe("");
    expect(field(container, "用户名").value).toBe("作者");
  });
});
