// The login flag of the current page session. Storage can be unavailable or
// refuse writes; a failed read counts as not admitted and a failed write is
// skipped, so the flag never raises an error of its own.

export const authSessionKey = "papyra:authSession";

export function isSessionAuthenticated(): boolean {
  try {
    return window.sessionStorage.getItem(authSessionKey) === "1";
  } catch {
    return false;
  }
}

export function setSessionAuthenticated(flag: boolean): void {
  try {
    if (flag) window.sessionStorage.setItem(authSessionKey, "1");
    else window.sessionStorage.removeItem(authSessionKey);
  } catch {
    // The admitted state also lives in the root's memory for this run.
  }
}
