import { describe, expect, it } from "vitest";
import { formatTransferSize } from "./formatTransferSize";
import { isNewerVersion, parseVersion } from "./version";

describe("parseVersion", () => {
  it.each([
    ["0.2.1", [0, 2, 1]],
    [" v1.02.3 ", [1, 2, 3]],
    ["V7", [7]],
    ["vv1", null],
    ["1..2", null],
    ["1.2.", null],
    ["0.2.1-beta", null],
    ["", null],
    ["１.２", null],
  ])("%j gives %j", (text, parts) => {
    expect(parseVersion(text)).toEqual(parts);
  });
});

describe("isNewerVersion from the running 0.2.1", () => {
  it.each([
    ["0.2.10", true],
    ["0.3", true],
    ["1", true],
    ["0.2.1.0", false],
    ["V0.2.1", false],
    ["0.2.0", false],
    ["0.1.99", false],
    ["0.2.1-beta", true],
    [" 0.2.1 ", false],
  ])("%j: %s", (remote, newer) => {
    expect(isNewerVersion("0.2.1", remote)).toBe(newer);
  });

  it("compares texts that are not versions by their trimmed text alone", () => {
    expect(isNewerVersion("nightly", " nightly ")).toBe(false);
    expect(isNewerVersion("nightly", "0.1")).toBe(true);
  });
});

describe("formatTransferSize", () => {
  it.each([
    [undefined, "0 B"],
    [null, "0 B"],
    [-5, "0 B"],
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1.0 KB"],
    [1536, "1.5 KB"],
    [1048575, "1024.0 KB"],
    [5242880, "5.0 MB"],
    [5 * 1024 ** 4, "5242880.0 MB"],
  ])("%j bytes read %j", (bytes, label) => {
    expect(formatTransferSize(bytes)).toBe(label);
  });
});
