import { describe, expect, it } from "vitest";
import { normalizeUpdateManifest } from "./manifest";

describe("normalizeUpdateManifest", () => {
  it.each([
    ["only url and version", { url: " https://x/a.exe ", version: " 0.3.0 " }, { version: "0.3.0", downloadUrl: "https://x/a.exe", upgrade: "optional" }],
    ["downloadUrl before download_url before url", { downloadUrl: "a", download_url: "b", url: "c", version: "1" }, { version: "1", downloadUrl: "a", upgrade: "optional" }],
    ["a null key gives way to the next", { downloadUrl: null, download_url: "b", version: 1.5 }, { version: "1.5", downloadUrl: "b", upgrade: "optional" }],
    ["upgrade forced", { url: "u", version: "1", upgrade: "forced" }, { version: "1", downloadUrl: "u", upgrade: "force" }],
    ["update 1", { url: "u", version: "1", update: 1 }, { version: "1", downloadUrl: "u", upgrade: "force" }],
    ["mode soft", { url: "u", version: "1", mode: "soft", force: true }, { version: "1", downloadUrl: "u", upgrade: "optional" }],
    ["upgrade 0 wins over force", { url: "u", version: "1", upgrade: 0, forceUpdate: true }, { version: "1", downloadUrl: "u", upgrade: "optional" }],
    ["no mode key, forceUpdate true", { url: "u", version: "1", forceUpdate: true }, { version: "1", downloadUrl: "u", upgrade: "force" }],
    ["unknown upgrade text, force true", { url: "u", version: "1", upgrade: "now", force: true }, { version: "1", downloadUrl: "u", upgrade: "force" }],
    ["unknown upgrade text hides mode force", { url: "u", version: "1", upgrade: "now", mode: "force" }, { version: "1", downloadUrl: "u", upgrade: "optional" }],
    ["mode values compare exactly", { url: "u", version: "1", upgrade: "Force", forceUpdate: "true" }, { version: "1", downloadUrl: "u", upgrade: "optional" }],
    ["text 1 is not the number 1", { url: "u", version: "1", upgrade: "1" }, { version: "1", downloadUrl: "u", upgrade: "optional" }],
    ["notes", { url: "u", version: "1", notes: "修复\n改进", releaseNotes: "x" }, { version: "1", downloadUrl: "u", upgrade: "optional", notes: "修复\n改进" }],
    ["releaseNotes when notes is not text", { url: "u", version: "1", notes: 5, releaseNotes: "" }, { version: "1", downloadUrl: "u", upgrade: "optional", notes: "" }],
  ])("%s", (_name, manifest, normalized) => {
    expect(normalizeUpdateManifest(manifest)).toEqual(normalized);
  });

  it.each([
    ["null", null],
    ["an array", [{ url: "u", version: "1" }]],
    ["a text", "0.3.0"],
    ["no version", { url: "u" }],
    ["a blank version", { url: "u", version: "  " }],
    ["a null version", { url: "u", version: null }],
    ["no address", { version: "1" }],
    ["a blank address", { version: "1", downloadUrl: " " }],
  ])("%s is no manifest", (_name, manifest) => {
    expect(normalizeUpdateManifest(manifest)).toBeNull();
  });
});
