import { afterEach, describe, expect, it, vi } from "vitest";
import { authSessionKey, isSessionAuthenticated, setSessionAuthenticated } from "./authSession";

afterEach(() => {
  vi.restoreAllMocks();
  sessionStorage.clear();
});

describe("the session flag", () => {
  it("is set by storing 1 and cleared by removing the key", () => {
    expect(isSessionAuthenticated()).toBe(false);
    setSessionAuthenticated(true);
    expect(sessionStorage.getItem(authSessionKey)).toBe("1");
    expect(isSessionAuthenticated()).toBe(true);
    setSessionAuthenticated(false);
    expect(sessionStorage.getItem(authSessionKey)).toBeNull();
    expect(isSessionAuthenticated()).toBe(false);
  });

  it.each(["true", "0", " 1", ""])("reads the stored text %j as not admitted", (value) => {
    sessionStorage.setItem(authSessionKey, value);
    expect(isSessionAuthenticated()).toBe(false);
  });

  it("reads a storage that throws as not admitted and skips writing to it", () => {
    sessionStorage.setItem(authSessionKey, "1");
    vi.spyOn(window, "sessionStorage", "get").mockImplementation(() => {
      throw new DOMException("storage is disabled", "SecurityError");
    });
    expect(isSessionAuthenticated()).toBe(false);
    expect(() => setSessionAuthenticated(true)).not.toThrow();
    expect(() => setSessionAuthenticated(false)).not.toThrow();
  });

  it("survives a storage that refuses writes", () => {
    vi.spyOn(sessionStorage, "setItem").mockImplementation(() => {
      throw new DOMException("quota exceeded", "QuotaExceededError");
    });
    expect(() => setSessionAuthenticated(true)).not.toThrow();
    expect(isSessionAuthenticated()).toBe(false);
  });
});
