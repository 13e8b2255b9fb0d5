// While a restore or an import over the open page runs, no page editor (nor
// the title input) takes input: a save made then could land after the pages
// were replaced and write the old body over them. Every editor, also one
// mounted while the lock is held, reads the same lock.
import { useSyncExternalStore } from "react";

let holders = 0;
const listeners = new Set<() => void>();

function notify(): void {
  for (const listener of listeners) listener();
}

/** Takes input away from every page editor until the returned release is called (once is enough). */
export function lockEditing(): () => void {
  holders += 1;
  notify();
  let released = false;
  return () => {
    if (released) return;
    released = true;
    holders -= 1;
    notify();
  };
}

export function isEditingLocked(): boolean {
  return holders > 0;
}

export function subscribeEditingLock(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useEditingLocked(): boolean {
  return useSyncExternalStore(subscribeEditingLock, isEditingLocked);
}
