// The update road in the real program, against an update server on the
// loopback interface: the test build fetches the built-in manifest address
// from PAPYRA_TEST_UPDATE_MANIFEST_URL instead, and verifies installers with
// the test key pair kept under tests/signing.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { createServer, type Server, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { dirname, join } from "node:path";
import { afterAll, afterEach, beforeAll, expect, it } from "vitest";
import { launchApp, makeHome, program, removeHome, type Browser } from "./harness/app";
import { waitForExitStatus, wrapProgramRecordingExit } from "./harness/exitCode";
import { pageTitle, submitAccountForm } from "./harness/journeys";

let server: Server;
let port = 0;
let manifest = "";
let installer = Buffer.alloc(0);
const homes: string[] = [];

// The installer arrives in ten pieces over two seconds, so the progress shows.
function sendSlowly(response: ServerResponse, bytes: Buffer): void {
  response.writeHead(200, { "content-type": "application/octet-stream", "content-length": String(bytes.length) });
  const piece = Math.ceil(bytes.length / 10);
  let sent = 0;
  const timer = setInterval(() => {
    response.write(bytes.subarray(sent, sent + piece));
    sent += piece;
    if (sent >= bytes.length) {
      clearInterval(timer);
      response.end();
    }
  }, 200);
}

beforeAll(async () => {
  server = createServer((request, response) => {
    if (request.url === "/papyra.json") response.writeHead(200, { "content-type": "application/json" }).end(manifest);
    else if (request.url === "/Papyra-Setup.AppImage") sendSlowly(response, installer);
    else response.writeHead(404).end();
  });
  await new Promise<void>((listening) => server.listen(0, "127.0.0.1", listening));
  port = (server.address() as AddressInfo).port;
});

afterAll(async () => {
  await new Promise((closed) => server.close(closed));
});

afterEach(() => {
  for (const home of homes.splice(0)) removeHome(home);
});

function newHome(): string {
  const home = makeHome();
  homes.push(home);
  mkdirSync(join(home, "tmp"));
  return home;
}

function updateEnvironment(home: string): Record<string, string> {
  return { PAPYRA_TEST_UPDATE_MANIFEST_URL: `http://127.0.0.1:${port}/papyra.json`, TMPDIR: join(home, "tmp") };
}

function offer(upgrade: "optional" | "force", notes?: string): void {
  manifest = JSON.stringify({ version: "0.9.0", downloadUrl: `http://127.0.0.1:${port}/Papyra-Setup.AppImage`, upgrade, notes });
}

async function updatePanel(browser: Browser) {
  const panel = await browser.$(".update-panel");
  await panel.waitForExist({ timeout: 20_000 });
  return panel;
}

it("offers an optional update over the page, and not again once skipped", async () => {
  offer("optional", "修复若干问题\n新增更新检查");
  const home = newHome();
  const first = await launchApp(home, program, { environment: updateEnvironment(home) });
  try {
    await submitAccountForm(first.browser, "ada", "secret-1");
    const panel = await updatePanel(first.browser);
    expect(await panel.getAttribute("aria-label")).toBe("发现新版本");
    expect(await pageTitle(first.browser)).toBe("欢迎使用 Papyra");
    expect(await (await first.browser.$(".app-shell > .modal-overlay.update-overlay")).isExisting()).toBe(true);
    await first.screenshot("update-optional");
    // An installer without a signature is refused, and the dialog says why.
    installer = Buffer.from("#!/bin/sh\nexit 0\n");
    await (await first.browser.$("button=立即更新")).click();
    const refusal = await first.browser.$(".update-error");
    await refusal.waitForExist({ timeout: 20_000 });
    expect(await refusal.getText()).toBe("安装程序启动失败，请稍后重试\n安装包未签名");
    await first.screenshot("update-launch-refused");
    await (await first.browser.$("button=跳过此版本")).click();
    await panel.waitForExist({ reverse: true, timeout: 5_000 });
  } finally {
    await first.close();
  }

  const second = await launchApp(home, program, { environment: updateEnvironment(home) });
  try {
    await submitAccountForm(second.browser, "ada", "secret-1", false);
    expect(await pageTitle(second.browser)).toBe("欢迎使用 Papyra");
    // The check has had its time: the manifest answers at once.
    await second.browser.pause(2_000);
    expect(await (await second.browser.$(".update-panel")).isExisting()).toBe(false);
  } finally {
    await second.close();
  }
});

it("puts a forced update in place of everything, downloads it with progress and starts it, and the program exits", async () => {
  offer("force");
  const home = newHome();
  const ranMarker = join(home, "installer-ran");
  const script = join(home, "installer.sh");
  const signed = join(home, "installer.signed");
  writeFileSync(script, `#!/bin/sh\necho ran > '${ranMarker}'\nexit 0\n${"#".repeat(200_000)}\n`);
  const signingDir = join(import.meta.dirname, "..", "signing");
  execFileSync(join(dirname(program ?? ""), "papyra-sign-installer"), [
    "sign",
    join(signingDir, "test-publisher-key.pem"),
    script,
    signed,
  ]);
  installer = readFileSync(signed);

  const { wrapper, statusFile } = wrapProgramRecordingExit(home, program ?? "");
  const app = await launchApp(home, wrapper, { environment: updateEnvironment(home) });
  try {
    await submitAccountForm(app.browser, "ada", "secret-1");
    const panel = await updatePanel(app.browser);
    expect(await panel.getAttribute("aria-label")).toBe("必须升级");
    expect(await (await app.browser.$(".app-shell > .update-overlay")).isExisting()).toBe(true);
    expect(await (await app.browser.$(".sidebar")).isExisting()).toBe(false);
    expect(await (await app.browser.$(".page-title-input")).isExisting()).toBe(false);
    expect(await (await app.browser.$("button=跳过此版本")).isExisting()).toBe(false);
    await app.browser.keys("Escape");
    await (await app.browser.$(".update-overlay")).click();
    expect(await panel.isExisting()).toBe(true);
    await app.screenshot("update-forced");

    await (await app.browser.$("button=立即更新")).click();
    const label = await app.browser.$(".update-progress-label");
    await app.browser.waitUntil(async () => /^正在下载更新… [1-9][0-9]?%$/.test(await label.getText()), {
      timeout: 10_000,
      interval: 50,
    });
    const width = await (await app.browser.$(".update-progress-bar")).getAttribute("style");
    expect(width).toMatch(/width: [1-9][0-9]?%/);
    expect(await (await app.browser.$(".update-progress-meta")).getText()).toMatch(/ \/ 195\.\d KB$/);
    await app.screenshot("update-downloading");

    // The program ends itself once the installer has started.
    expect(await waitForExitStatus(statusFile, 30_000)).toBe(0);
  } finally {
    await app.close();
  }
  expect(readFileSync(ranMarker, "utf8")).toBe("ran\n");
  expect(existsSync(join(home, "tmp", "papyra-updates", "Papyra-Setup-0.9.0.appimage"))).toBe(true);
});
