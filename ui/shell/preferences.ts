// User preferences in the web view's local storage. Storage may be missing or
// refuse access; every helper turns that into the default instead of an error.

const sidebarOpenKey = "papyra:sidebarOpen";
const outlineOpenKey = "papyra:outlineOpen";

/** True exactly for a stored "1" or "true"; the fallback when nothing is stored or storage fails. */
export function readFlagPreference(key: string, fallback: boolean): boolean {
  try {
    const stored = window.localStorage.getItem(key);
    if (stored === null) return fallback;
    return stored === "1" || stored === "true";
  } catch {
    return fallback;
  }
}

export function writeFlagPreference(key: string, value: boolean): void {
  try {
    window.localStorage.setItem(key, value ? "1" : "0");
  } catch {
    // An unsaved preference only means the default at the next start.
  }
}

export function getSidebarOpen(): boolean {
  return readFlagPreference(sidebarOpenKey, true);
}

export function setSidebarOpen(open: boolean): void {
  writeFlagPreference(sidebarOpenKey, open);
}

export function getOutlineOpen(): boolean {
  return readFlagPreference(outlineOpenKey, true);
}

export function setOutlineOpen(open: boolean): void {
  writeFlagPreference(outlineOpenKey, open);
}
