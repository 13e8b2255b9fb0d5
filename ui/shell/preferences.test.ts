import { afterEach, describe, expect, it, vi } from "vitest";
import { setLastPageId } from "../store";
import { getOutlineOpen, getSidebarOpen, readFlagPreference, setSidebarOpen, writeFlagPreference } from "./preferences";

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

describe("flag preferences", () => {
  it.each([
    ["1", true],
    ["true", true],
    ["0", false],
    ["false", false],
    ["TRUE", false],
    ["yes", false],
    ["", false],
  ])("reads the stored text %j as %s", (stored, expected) => {
    localStorage.setItem("papyra:sidebarOpen", stored);
    expect(readFlagPreference("papyra:sidebarOpen", !expected)).toBe(expected);
  });

  it("gives the fallback for a missing entry; both panels default to shown", () => {
    expect(readFlagPreference("papyra:sidebarOpen", false)).toBe(false);
    expect([getSidebarOpen(), getOutlineOpen()]).toEqual([true, true]);
  });

  it("stores 1 and 0", () => {
    writeFlagPreference("papyra:outlineOpen", true);
    expect(localStorage.getItem("papyra:outlineOpen")).toBe("1");
    setSidebarOpen(false);
    expect(localStorage.getItem("papyra:sidebarOpen")).toBe("0");
    expect(getSidebarOpen()).toBe(false);
  });

  it("never throws when storage fails: reads give the fallback, writes are dropped", () => {
    vi.spyOn(window, "localStorage", "get").mockImplementation(() => {
      throw new DOMException("The operation is insecure.", "SecurityError");
    });
    expect(readFlagPreference("papyra:sidebarOpen", true)).toBe(true);
    expect(readFlagPreference("papyra:sidebarOpen", false)).toBe(false);
    expect(() => writeFlagPreference("papyra:sidebarOpen", false)).not.toThrow();
    expect(() => setLastPageId("p1")).not.toThrow();
  });
});
