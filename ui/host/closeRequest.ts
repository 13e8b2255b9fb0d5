import { requireBridge } from "./bridge";

/**
 * Runs `handler` when the window is asked to close; the window closes once
 * its promise settles (or after the host's short time-out). Returns the
 * function that removes it again.
 */
export function onCloseRequested(handler: () => Promise<void>): () => void {
  const bridge = requireBridge();
  bridge.setCloseRequestHandler?.(handler);
  return () => bridge.setCloseRequestHandler?.(null);
}
