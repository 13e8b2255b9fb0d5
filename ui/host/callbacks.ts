import { requireBridge } from "./bridge";

/** Registers a function the host may call later; returns the id to hand to the host. */
export function transformCallback(callback: (value: unknown) => void, once?: boolean): number {
  return requireBridge().transformCallback(callback, once);
}

export function unregisterCallback(id: number): void {
  requireBridge().unregisterCallback(id);
}
