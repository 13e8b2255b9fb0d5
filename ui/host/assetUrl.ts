/**
 * The address under which the web view loads a user file (a stored image,
 * audio or video) through the shell's asset protocol. Only files inside the
 * configured asset scope are served.
 */
export function assetUrl(path: string): string {
  return `asset://localhost/${encodeURIComponent(path)}`;
}

/**
 * The address the player loads a stored audio or video file from. The web
 * view's player cannot load the asset protocol, so the shell serves stored
 * files to it over its own loopback address; without that, the asset URL.
 */
export function mediaFileUrl(path: string): string {
  const base = window.__PAPYRA__?.mediaBase ?? "";
  return base === "" ? assetUrl(path) : `${base}/${encodeURIComponent(path)}`;
}
