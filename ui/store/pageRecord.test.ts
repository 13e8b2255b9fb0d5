import { describe, expect, it } from "vitest";
import { emptyDocJson, normalizePage, parsePageCover } from "./pageRecord";

describe("normalizePage", () => {
  it("reads a full row as it is, 0/1 as a boolean", () => {
    expect(
      normalizePage({
        id: "p",
        title: "T",
        content: '{"type":"doc"}',
        parent_id: "q",
        sort_order: 3,
        is_pinned: 1,
        icon: "📚",
        cover: '{"type":"color","value":"#fff"}',
        created_at: 5,
        updated_at: 6,
      }),
    ).toEqual({
      id: "p",
      title: "T",
      content: '{"type":"doc"}',
      parent_id: "q",
      sort_order: 3,
      is_pinned: true,
      icon: "📚",
      cover: '{"type":"color","value":"#fff"}',
      created_at: 5,
      updated_at: 6,
    });
  });

  it("reads missing and null values as the defaults", () => {
    expect(
      normalizePage({
        id: "p",
        title: null,
        content: null,
        parent_id: null,
        icon: null,
        cover: null,
        created_at: 1,
        updated_at: 2,
      }),
    ).toEqual({
      id: "p",
      title: "",
      content: emptyDocJson,
      parent_id: null,
      sort_order: 0,
      is_pinned: false,
      icon: null,
      cover: null,
      created_at: 1,
      updated_at: 2,
    });
  });

  it.each([
    [0, false],
    [2, true],
    [-1, true],
  ])("is_pinned %s reads as %s", (stored, pinned) => {
    expect(normalizePage({ id: "p", is_pinned: stored, created_at: 0, updated_at: 0 }).is_pinned).toBe(pinned);
  });
});

describe("parsePageCover", () => {
  it.each([
    [null, null],
    ["", null],
    ["   ", null],
    ["null", null],
    ["{broken", null],
    ['"gradient"', null],
    ["[1]", null],
    ['{"type":"color","value":""}', null],
    ['{"type":"color"}', null],
    ['{"type":"gradient","id":""}', null],
    ['{"type":"image","path":null}', null],
    ['{"type":"pattern","id":"x"}', null],
    ['{"type":"toString","id":"x"}', null],
    ['{"value":"#fff"}', null],
  ])("%j is no cover", (text, expected) => {
    expect(parsePageCover(text)).toBe(expected);
  });

  it.each([
    ['{"type":"gradient","id":"sunset"}', { type: "gradient", id: "sunset" }],
    ['{"type":"color","value":"#ffeecc","opacity":0.5}', { type: "color", value: "#ffeecc", opacity: 0.5 }],
    ['{"type":"image","path":"/data/covers/p.png"}', { type: "image", path: "/data/covers/p.png" }],
  ])("%j is a cover with its extra keys", (text, expected) => {
    expect(parsePageCover(text)).toEqual(expected);
  });
});
