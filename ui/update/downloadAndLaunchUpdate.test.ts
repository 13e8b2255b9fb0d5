import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installTestBridge, removeTestBridge } from "../host/testBridge";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { downloadAndLaunchUpdate } from "./downloadAndLaunchUpdate";
import type { UpdatePrompt } from "./manifest";
import { answer, startUpdateServer, type UpdateServer } from "./testing/updateServer";

let host: HeadlessHost | undefined;
let server: UpdateServer;

function prompt(downloadUrl: string, version = "0.3.0"): UpdatePrompt {
  return { currentVersion: "0.2.1", remote: { version, downloadUrl, upgrade: "optional" }, force: false };
}

async function failure(promise: Promise<void>): Promise<string> {
  const error: unknown = await promise.then(
    () => new Error("expected a failure"),
    (reason: unknown) => reason,
  );
  expect(error).toBeInstanceOf(Error);
  return (error as Error).message;
}

beforeEach(async () => {
  vi.spyOn(console, "warn").mockImplementation(() => {});
  server = await startUpdateServer({ "/unsigned.exe": answer("#!/bin/sh\nexit 0\n", "application/octet-stream") });
});

afterEach(async () => {
  vi.restoreAllMocks();
  removeTestBridge();
  await host?.stop();
  host = undefined;
  await server.close();
});

describe("downloadAndLaunchUpdate against the real host", () => {
  it("passes the host's download texts on", async () => {
    host = await startHeadlessHost();
    expect(await failure(downloadAndLaunchUpdate(prompt(server.url("/gone.exe"))))).toBe("下载失败（HTTP 404）");
    expect(await failure(downloadAndLaunchUpdate(prompt("ftp://127.0.0.1/a.exe")))).toBe("无效的更新地址");
    expect(await failure(downloadAndLaunchUpdate(prompt("http://127.0.0.1:1/a.exe")))).toBe("网络错误，下载失败");
  });

  it("refuses to start an installer that is not signed and says why below its own text", async () => {
    host = await startHeadlessHost();
    expect(await failure(downloadAndLaunchUpdate(prompt(` ${server.url("/unsigned.exe")} `, "0.3 测试")))).toBe(
      "安装程序启动失败，请稍后重试\n安装包未签名",
    );
    const saved = join(host.home, "tmp", "papyra-updates", "Papyra-Setup-0.3___.exe");
    expect(readFileSync(saved, "utf8")).toBe("#!/bin/sh\nexit 0\n");
  });

  it("needs the desktop shell and an address", async () => {
    expect(await failure(downloadAndLaunchUpdate(prompt("http://127.0.0.1/a.exe")))).toBe("请在桌面应用中更新");
    host = await startHeadlessHost();
    expect(await failure(downloadAndLaunchUpdate(prompt("  ")))).toBe("暂无可用更新包");
    expect(existsSync(join(host.home, "tmp", "papyra-updates"))).toBe(false);
  });
});

describe("downloadAndLaunchUpdate's wording of other failures", () => {
  it.each([
    ["error: Could not resolve host: https://papyra.app/a.exe", "下载失败，请稍后重试"],
    ["", "下载失败，请稍后重试"],
    ["invalid argument url: expected a string", "invalid argument url: expected a string"],
  ])("a download failing with %j reads %j", async (hostText, shown) => {
    installTestBridge((cmd) => (cmd === "download_update_installer" ? Promise.reject(hostText) : Promise.resolve(null)));
    expect(await failure(downloadAndLaunchUpdate(prompt("http://127.0.0.1/a.exe")))).toBe(shown);
  });

  it.each([
    ["安装包签名校验失败", "安装程序启动失败，请稍后重试\n安装包签名校验失败"],
    ["", "安装程序启动失败，请稍后重试"],
  ])("a launch failing with %j reads %j", async (hostText, shown) => {
    installTestBridge((cmd) =>
      cmd === "launch_update_installer" ? Promise.reject(hostText) : Promise.resolve("/tmp/papyra-updates/a.exe"),
    );
    expect(await failure(downloadAndLaunchUpdate(prompt("http://127.0.0.1/a.exe")))).toBe(shown);
  });
});
