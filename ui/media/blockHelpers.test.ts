import { describe, expect, it } from "vitest";
import { attachmentBadge, attachmentMediaKind, mediaUrlForPath } from "./attachmentKinds";
import { imageFileName, imageMimeFromPath, storedImagePath } from "./imageUrls";
import { safeFileName } from "./storedFileActions";

describe("safeFileName", () => {
  it.each([
    ["报告.pdf", "报告.pdf"],
    ['a\\b/c:d*e?f"g<h>i|j.txt', "a_b_c_d_e_f_g_h_i_j.txt"],
    ["  spaced name.md  ", "spaced name.md"],
    ["", "download"],
    ["   ", "download"],
    ["../../etc/passwd", ".._.._etc_passwd"],
  ])("%j becomes %j", (name, safe) => {
    expect(safeFileName(name)).toBe(safe);
  });
});

describe("attachment kind and badge", () => {
  it.each([
    ["Song.MP3", "", "audio", "♪"],
    ["voice", "audio/ogg", "audio", "♪"],
    ["clip.mkv", "", "video", "▶"],
    ["clip.bin", " Video/MP4 ", "video", "▶"],
    ["film.mp4", "audio/mp4", "audio", "♪"],
    ["报告.PDF", "application/pdf", null, "PDF"],
    ["a.docx", "", null, "DOC"],
    ["a.xls", "", null, "XLS"],
    ["backup.7z", "", null, "ZIP"],
    ["a.rar", "", null, "ZIP"],
    ["notes.md", "", null, "MD"],
    ["a.txt", "text/plain", null, "TXT"],
    ["picture.png", "image/png", null, "📎"],
    ["README", "", null, "📎"],
  ])("%s (%j) is %s with %s", (name, mimeType, kind, badge) => {
    expect(attachmentMediaKind(name, mimeType)).toBe(kind);
    expect(attachmentBadge(name, attachmentMediaKind(name, mimeType))).toBe(badge);
  });

  it.each([
    ["/data/page-attachments/p/a b.mp3", "asset://localhost/%2Fdata%2Fpage-attachments%2Fp%2Fa%20b.mp3"],
    ["  /x.ogg ", "asset://localhost/%2Fx.ogg"],
    ["HTTPS://example.com/a.mp3", "HTTPS://example.com/a.mp3"],
    ["  ", ""],
  ])("plays %j from %j", (path, url) => {
    expect(mediaUrlForPath(path)).toBe(url);
  });
});

describe("image paths", () => {
  it.each([
    [{ filePath: " /s/a.png ", src: "https://x/y.png" }, "/s/a.png"],
    [{ filePath: null, src: "/s/b.jpg" }, "/s/b.jpg"],
    [{ filePath: "", src: "Http://example.com/a.png" }, ""],
    [{ src: "asset://localhost/%2Fs%2Fc.png" }, ""],
    [{ filePath: "https://example.com/a.png" }, "https://example.com/a.png"],
    [{}, ""],
  ])("%j shows %j", (attrs, path) => {
    expect(storedImagePath(attrs)).toBe(path);
  });

  it.each([
    ["/s/a.JPG", "image/jpeg", "a.JPG"],
    ["C:\\s\\b.jpeg", "image/jpeg", "b.jpeg"],
    ["/s/c.webp", "image/webp", "c.webp"],
    ["/s/d.gif", "image/gif", "d.gif"],
    ["/s/e.bmp", "image/png", "e.bmp"],
    ["/s/", "image/png", "image.png"],
  ])("%s is %s, saved as %s", (path, mimeType, name) => {
    expect(imageMimeFromPath(path)).toBe(mimeType);
    expect(imageFileName(path)).toBe(name);
  });
});
