import type { ServerResponse } from "node:http";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { eventually, mountStrict, press, unmountAll } from "../test/drivers";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { skippedVersionKey } from "./constants";
import type { UpdatePrompt } from "./manifest";
import { startUpdateServer, type UpdateServer } from "./testing/updateServer";
import { UpdateDialog } from "./UpdateDialog";

let host: HeadlessHost | undefined;
let server: UpdateServer;
// Downloads that sent their first half and wait for the test to finish them.
const held: ServerResponse[] = [];

beforeEach(async () => {
  window.localStorage.clear();
  vi.spyOn(console, "warn").mockImplementation(() => {});
  const half = "x".repeat(512);
  server = await startUpdateServer({
    "/sized.exe": (_request, response) => {
      response.writeHead(200, { "content-length": "1024" });
      response.write(half);
      held.push(response);
    },
    "/unsized.exe": (_request, response) => {
      response.writeHead(200, { "transfer-encoding": "chunked" });
      response.write(half);
      held.push(response);
    },
  });
});

afterEach(async () => {
  await unmountAll();
  // Cut, so that no download left running goes on to a launch.
  for (const response of held.splice(0)) response.destroy();
  await host?.stop();
  host = undefined;
  await server.close();
  vi.restoreAllMocks();
});

async function mount(prompt: UpdatePrompt) {
  const onSkip = vi.fn();
  await mountStrict(<UpdateDialog prompt={prompt} onSkip={onSkip} />);
  return { container: document.body, onSkip };
}

function offer(downloadUrl: string, options: { force?: boolean; notes?: string } = {}): UpdatePrompt {
  const force = options.force ?? false;
  const remote = { version: "0.3.0", downloadUrl, upgrade: force ? ("force" as const) : ("optional" as const) };
  return { currentVersion: "0.2.1", remote: options.notes === undefined ? remote : { ...remote, notes: options.notes }, force };
}

const text = (container: Element, selector: string) => container.querySelector(selector)?.textContent ?? null;
const buttons = (container: Element) =>
  [...container.querySelectorAll<HTMLButtonElement>(".modal-actions > button")].map((button) => ({
    label: button.textContent,
    className: button.className,
    disabled: button.disabled,
  }));
const primary = (container: Element) => container.querySelector<HTMLButtonElement>("button.primary-btn")!;

describe("UpdateDialog", () => {
  it("offers an optional update that can be skipped", async () => {
    const { container, onSkip } = await mount(offer("http://127.0.0.1/a.exe"));
    const panel = container.querySelector(".modal-overlay.update-overlay[role=presentation] > .modal-panel.update-panel")!;
    expect(panel.getAttribute("role")).toBe("dialog");
    expect(panel.getAttribute("aria-label")).toBe("发现新版本");
    expect(text(panel, "h3.modal-title")).toBe("发现新版本");
    expect(text(panel, ".update-body > p:first-child")).toBe("当前版本 0.2.1 → 最新版本 0.3.0");
    expect([...panel.querySelectorAll(".update-body strong")].map((bold) => bold.textContent)).toEqual(["0.2.1", "0.3.0"]);
    expect(text(panel, "p.update-notes")).toBe("建议更新以获得修复与新功能。也可稍后再说。");
    expect(panel.querySelector(".update-force-hint, .update-progress-block, .update-error")).toBeNull();
    expect(buttons(container)).toEqual([
      { label: "跳过此版本", className: "ghost-btn", disabled: false },
      { label: "立即更新", className: "primary-btn", disabled: false },
    ]);

    press(container.querySelector(".update-overlay")!);
    expect(container.querySelector(".update-panel")).not.toBeNull();
    press(container.querySelector("button.ghost-btn")!);
    expect(window.localStorage.getItem(skippedVersionKey)).toBe("0.3.0");
    expect(onSkip).toHaveBeenCalledOnce();
  });

  it("offers a forced update with no way past it", async () => {
    const { container } = await mount(offer("http://127.0.0.1/a.exe", { force: true }));
    expect(container.querySelector(".update-panel")?.getAttribute("aria-label")).toBe("必须升级");
    expect(text(container, "h3.modal-title")).toBe("需要升级后才能继续使用");
    expect(text(container, "p.update-notes")).toBe("此版本为强制更新，请下载安装后再使用。");
    expect(text(container, "p.update-force-hint")).toBe("未完成升级前无法使用本应用。");
    expect(buttons(container)).toEqual([{ label: "立即更新", className: "primary-btn", disabled: false }]);
    document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    expect(container.querySelector(".update-panel")).not.toBeNull();
  });

  it("shows the manifest's notes with their line breaks", async () => {
    const { container } = await mount(offer("http://127.0.0.1/a.exe", { notes: "修复若干问题\n新增导出" }));
    expect(text(container, "p.update-notes")).toBe("修复若干问题\n新增导出");
  });

  it("shows the download's progress, then the launch failure, and lets the user retry or skip", async () => {
    host = await startHeadlessHost();
    const { container } = await mount(offer(server.url("/sized.exe")));
    press(primary(container));
    expect(buttons(container).map((button) => [button.label, button.disabled])).toEqual([
      ["跳过此版本", true],
      ["请稍候…", true],
    ]);
    await eventually(() => expect(text(container, "p.update-progress-label")).toBe("正在下载更新… 50%"));
    const bar = container.querySelector<HTMLElement>(".update-progress-block[aria-live=polite] .update-progress-track > .update-progress-bar")!;
    expect(bar.style.width).toBe("50%");
    expect(bar.classList.contains("is-indeterminate")).toBe(false);
    expect(text(container, "p.update-progress-meta")).toBe("512 B / 1.0 KB");

    held.shift()?.end("x".repeat(512));
    await eventually(() => expect(text(container, "p.update-error[role=alert]")).toBe("安装程序启动失败，请稍后重试\n安装包未签名"));
    expect(container.querySelector(".update-progress-block")).toBeNull();
    expect(buttons(container).map((button) => [button.label, button.disabled])).toEqual([
      ["跳过此版本", false],
      ["重试更新", false],
    ]);

    press(primary(container));
    expect(container.querySelector(".update-error")).toBeNull();
    await eventually(() => expect(text(container, "p.update-progress-label")).toBe("正在下载更新… 50%"));
  });

  it("slides the bar while the download's length is unknown", async () => {
    host = await startHeadlessHost();
    const { container } = await mount(offer(server.url("/unsized.exe")));
    press(primary(container));
    await eventually(() => expect(text(container, "p.update-progress-meta")).toBe("512 B"));
    expect(text(container, "p.update-progress-label")).toBe("正在下载更新…");
    expect(container.querySelector(".update-progress-bar")?.classList.contains("is-indeterminate")).toBe(true);
  });

  it("shows the host's text for a failed download", async () => {
    host = await startHeadlessHost();
    const { container } = await mount(offer(server.url("/missing.exe"), { force: true }));
    press(primary(container));
    await eventually(() => expect(text(container, "p.update-error")).toBe("下载失败（HTTP 404）"));
    expect(buttons(container)).toEqual([{ label: "重试更新", className: "primary-btn", disabled: false }]);
  });
});
