import { describe, expect, it } from "vitest";
import { externalLinkUrl, isAllowedLinkAddress } from "./linkAddresses";

describe("link addresses", () => {
  it.each([
    ["https://example.com", true],
    ["HTTP://example.com", true],
    ["mailto:me@example.com", true],
    ["www.example.com", true],
    ["me@example.com", true],
    ["javascript:alert(1)", false],
    ["java\tscript:alert(1)", false],
    [" javascript:alert(1)", false],
    ["data:text/html,x", false],
    ["file:///etc/passwd", false],
    ["papyra://localhost/index.html", false],
    ["ftp://example.com", false],
    ["/relative", false],
    ["", false],
  ])("%j may be a link: %s", (address, allowed) => {
    expect(isAllowedLinkAddress(address)).toBe(allowed);
  });

  it.each([
    ["https://example.com/a b", "https://example.com/a%20b"],
    ["mailto:me@example.com", "mailto:me@example.com"],
    ["javascript:alert(1)", null],
    ["www.example.com", null],
    [null, null],
  ])("a click on %j opens %j", (href, url) => {
    expect(externalLinkUrl(href)).toBe(url);
  });
});
