export function isDesktopShell(): boolean {
  return window.__PAPYRA__ !== undefined;
}
