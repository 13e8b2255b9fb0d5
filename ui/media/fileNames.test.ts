import { describe, expect, it } from "vitest";
import {
  attachmentExtension,
  fileNameFromPath,
  imageExtensionForMimeType,
  imageExtensionFromPath,
} from "./fileExtensions";
import { formatFileSize } from "./formatFileSize";
import { mimeTypeForFileName } from "./mimeTypeForFileName";

describe("extensions", () => {
  it.each([
    ["/home/u/Pictures/Photo.JPEG", "jpeg"],
    ["/home/u/Pictures/photo", "jpg"],
    ["/home/u/a.b/photo", "jpg"],
    ["C:\\Users\\u\\shot.PNG", "png"],
    ["/tmp/weird.png~", "jpg"],
    ["/tmp/trailing.", "jpg"],
  ])("image path %s gives %s", (path, extension) => {
    expect(imageExtensionFromPath(path)).toBe(extension);
  });

  it.each([
    ["image/jpeg", "jpg"],
    ["image/jpg", "jpg"],
    ["image/png", "png"],
    ["image/webp", "webp"],
    ["image/gif", "gif"],
    ["image/svg+xml", "png"],
    ["", "png"],
  ])("pasted image type %j gives %s", (mimeType, extension) => {
    expect(imageExtensionForMimeType(mimeType)).toBe(extension);
  });

  it.each([
    ["backup.tar.gz", "gz"],
    ["README", "bin"],
    ["Song.MP3", "mp3"],
    ["报告.pdf", "pdf"],
  ])("attachment %s gives %s", (name, extension) => {
    expect(attachmentExtension(name)).toBe(extension);
  });

  it.each([
    ["/a/b/c.txt", "c.txt"],
    ["C:\\a\\b.txt", "b.txt"],
    ["/a/mixed\\name.txt", "name.txt"],
    ["/a/b/", "附件"],
    ["", "附件"],
    ["plain", "plain"],
  ])("the name of %j is %s", (path, name) => {
    expect(fileNameFromPath(path)).toBe(name);
  });
});

describe("mimeTypeForFileName", () => {
  it.each([
    ["a.pdf", "application/pdf"],
    ["a.DOCX", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"],
    ["a.jpeg", "image/jpeg"],
    ["a.oga", "audio/ogg"],
    ["a.m4v", "video/x-m4v"],
    ["a.bin", "application/octet-stream"],
    ["README", "application/octet-stream"],
    ["a.svg", "application/octet-stream"],
  ])("%s is %s", (name, mimeType) => {
    expect(mimeTypeForFileName(name)).toBe(mimeType);
  });
});

describe("formatFileSize", () => {
  it.each([
    [undefined, ""],
    [null, ""],
    [0, ""],
    [-5, ""],
    [1023, "1023 B"],
    [1024, "1.0 KB"],
    [1536, "1.5 KB"],
    [1048575, "1024.0 KB"],
    [1048576, "1.0 MB"],
    [5 * 1048576 + 104858, "5.1 MB"],
  ])("%s bytes read %j", (bytes, label) => {
    expect(formatFileSize(bytes)).toBe(label);
  });
});
