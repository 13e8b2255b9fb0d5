import { skippedVersionKey } from "./constants";

// Storage may be missing or refuse access: reading then gives no skipped
// version, and a skip that cannot be stored is simply offered again.

export function getSkippedVersion(): string | null {
  try {
    return window.localStorage.getItem(skippedVersionKey);
  } catch {
    return null;
  }
}

export function setSkippedVersion(version: string): void {
  try {
    window.localStorage.setItem(skippedVersionKey, version);
  } catch {
    // Not stored: the version is offered again at the next start.
  }
}
