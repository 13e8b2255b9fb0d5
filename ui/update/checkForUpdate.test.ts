import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { checkForUpdate } from "./checkForUpdate";
import { skippedVersionKey } from "./constants";
import { answer, startUpdateServer, type UpdateServer } from "./testing/updateServer";

let host: HeadlessHost | undefined;
let server: UpdateServer;
const warnings: unknown[][] = [];

beforeEach(async () => {
  window.localStorage.clear();
  warnings.length = 0;
  vi.spyOn(console, "warn").mockImplementation((...args: unknown[]) => void warnings.push(args));
  server = await startUpdateServer({
    "/optional.json": answer(JSON.stringify({ version: "0.3.0", url: "http://127.0.0.1/a.exe" })),
    "/forced.json": answer(JSON.stringify({ version: "0.3.0", downloadUrl: "http://127.0.0.1/a.exe", upgrade: "force" })),
    "/bom.json": answer(Buffer.from(`\uFEFF${JSON.stringify({ version: "0.2.10", url: "u", notes: "说明" })}`)),
    "/same.json": answer(JSON.stringify({ version: "0.2.1", url: "u" })),
    "/empty.json": answer(""),
    "/broken.json": answer("{version"),
    "/invalid.json": answer(JSON.stringify({ version: "0.3.0" })),
  });
});

afterEach(async () => {
  vi.restoreAllMocks();
  await host?.stop();
  host = undefined;
  await server.close();
});

describe("checkForUpdate against the real host", () => {
  it("offers a newer optional version until it is skipped", async () => {
    host = await startHeadlessHost();
    expect(await checkForUpdate(server.url("/optional.json"))).toEqual({
      currentVersion: "0.2.1",
      remote: { version: "0.3.0", downloadUrl: "http://127.0.0.1/a.exe", upgrade: "optional" },
      force: false,
    });
    window.localStorage.setItem(skippedVersionKey, "0.3.0");
    expect(await checkForUpdate(server.url("/optional.json"))).toBeNull();
    window.localStorage.setItem(skippedVersionKey, "0.3.0 ");
    expect(await checkForUpdate(server.url("/optional.json"))).not.toBeNull();
  });

  it("offers a skipped version again once it is forced", async () => {
    host = await startHeadlessHost();
    window.localStorage.setItem(skippedVersionKey, "0.3.0");
    expect((await checkForUpdate(server.url("/forced.json")))?.force).toBe(true);
  });

  it("reads a manifest that starts with a byte-order mark", async () => {
    host = await startHeadlessHost();
    expect((await checkForUpdate(server.url("/bom.json")))?.remote).toEqual({
      version: "0.2.10",
      downloadUrl: "u",
      upgrade: "optional",
      notes: "说明",
    });
    expect(warnings).toEqual([]);
  });

  it.each([
    ["/same.json", null],
    ["/empty.json", null],
    ["/missing.json", "[update] fetch_text_url failed"],
    ["/broken.json", "[update] JSON parse failed"],
    ["/invalid.json", "[update] invalid manifest"],
  ])("%s offers nothing and warns %j", async (path, warning) => {
    host = await startHeadlessHost();
    expect(await checkForUpdate(server.url(path))).toBeNull();
    expect(warnings.map((args) => args[0])).toEqual(warning === null ? [] : [warning]);
    if (path === "/missing.json") expect(warnings[0]?.[1]).toBe("HTTP 404");
  });

  it("offers nothing outside the desktop shell", async () => {
    expect(await checkForUpdate(server.url("/optional.json"))).toBeNull();
    expect(warnings).toEqual([]);
  });
});
