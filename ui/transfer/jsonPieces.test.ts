import { describe, expect, it } from "vitest";
import { JsonPieceWriter } from "./jsonPieces";

const strict = new TextDecoder("utf-8", { fatal: true });

/** The value written with pieces of `pieceBytes`, each checked to be whole UTF-8, joined. */
function written(value: unknown, pieceBytes: number): { json: string; pieces: number } {
  const writer = new JsonPieceWriter(pieceBytes);
  const texts: string[] = [];
  const take = () => {
    for (const piece of writer.full.splice(0)) {
      texts.push(strict.decode(piece));
      writer.recycle(piece);
    }
  };
  writer.value(value);
  take();
  writer.end();
  take();
  return { json: texts.join(""), pieces: texts.length };
}

describe("JsonPieceWriter", () => {
  it.each([
    ["plain text", "abc"],
    ["quotes, backslashes and the short escapes", 'a"b\\c\b\f\n\r\t'],
    ["other control characters", "\u0000\u0001\u001f\u007f"],
    ["characters JSON leaves as they are", "\u2028\u2029é汉"],
    ["pairs of surrogates and lone ones", "😀x\ud800y\udc00\udbff\ud83d"],
    ["the empty text", ""],
    ["numbers, booleans, null and an undefined entry", [0, 3, -1.5, 1e21, true, false, null, undefined]],
    [
      "nested objects in key order, undefined properties left out",
      { type: "doc", attrs: { level: 2, gone: undefined, checked: false }, content: [{ type: "text", text: "一" }, []] },
    ],
  ])("writes %s as JSON.stringify does", (_name, value) => {
    const expected = JSON.stringify(value);
    for (const pieceBytes of [6, 7, 8, 64, 1024]) expect(written(value, pieceBytes).json).toBe(expected);
  });

  it("ends pieces only between characters and writes into the pieces given back", () => {
    const text = "汉😀a".repeat(5000);
    const { json, pieces } = written({ text }, 97);
    expect(json).toBe(JSON.stringify({ text }));
    expect(pieces).toBeGreaterThan(200);
  });
});
