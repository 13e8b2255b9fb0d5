/**
 * The local files a drop from the file manager or a paste of copied files
 * names. WebKitGTK hands such files over only as a "text/uri-list" of
 * file:// addresses, never as File objects, so they are read by path.
 */
export function localFilePaths(data: Pick<DataTransfer, "getData"> | null): string[] {
  const list = data?.getData("text/uri-list") ?? "";
  return list
    .split(/\r?\n/)
    .map((line) => line.trim())
    .filter((line) => line !== "" && !line.startsWith("#"))
    .flatMap((line) => {
      let url: URL;
      try {
        url = new URL(line);
      } catch {
        return [];
      }
      if (url.protocol !== "file:" || (url.hostname !== "" && url.hostname !== "localhost")) return [];
      return [decodeURIComponent(url.pathname)];
    });
}
