import { requireBridge } from "./bridge";

/** Label of the window the page runs in ("main"). */
export function currentWindowLabel(): string {
  return requireBridge().metadata.windowLabel;
}
