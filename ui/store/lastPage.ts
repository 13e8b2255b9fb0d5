const lastPageKey = "papyra:lastPageId";

/** The id of the page opened last, or null when none is stored or storage fails. */
export function getLastPageId(): string | null {
  try {
    return window.localStorage.getItem(lastPageKey);
  } catch {
    return null;
  }
}
