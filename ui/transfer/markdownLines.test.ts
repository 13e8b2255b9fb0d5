import { describe, expect, it } from "vitest";
import { firstLine, markdownFileLines, textLines } from "./markdownLines";

// What the lines of a whole text are: split at feeds, a carriage return before a feed dropped.
const wholeTextLines = (text: string) => text.replace(/\r\n/g, "\n").split("\n");

describe("textLines", () => {
  it.each([
    ["no feed", "abc"],
    ["the empty text", ""],
    ["a trailing feed", "a\nb\n"],
    ["blank lines", "\n\na\n\n"],
    ["carriage-return line feeds", "a\r\nb\r\n\r\nc"],
    ["a carriage return alone stays", "a\rb\r\r\nc\r"],
    ["characters outside the basic plane", "汉字😀\n😀\r\n末"],
  ])("splits %s like the whole text, wherever the pieces end", (_name, text) => {
    const expected = wholeTextLines(text);
    expect([...textLines([text])]).toEqual(expected);
    for (let cut = 0; cut <= text.length; cut += 1) {
      for (let second = cut; second <= text.length; second += 1) {
        const pieces = [text.slice(0, cut), text.slice(cut, second), text.slice(second)];
        expect([...textLines(pieces)]).toEqual(expected);
      }
    }
  });
});

describe("markdownFileLines", () => {
  it("decodes characters that straddle the pieces it decodes, and drops a leading byte-order mark", () => {
    // Three-byte characters from the first byte on put the piece boundaries inside characters.
    const text = `${"汉".repeat(30_000)}\r\n${"😀".repeat(40_000)}\n\n# 末`;
    const bytes = new TextEncoder().encode(`\uFEFF${text}`);
    expect([...markdownFileLines(bytes)]).toEqual(wholeTextLines(text));
    expect(firstLine(bytes)).toBe("汉".repeat(30_000));
  });

  it("replaces bytes that are not UTF-8 and keeps going", () => {
    const bytes = new Uint8Array([0x61, 0xff, 0x0a, 0x62]);
    expect([...markdownFileLines(bytes)]).toEqual(["a\uFFFD", "b"]);
    expect(firstLine(new Uint8Array())).toBe("");
  });
});
