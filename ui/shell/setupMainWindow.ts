import { currentWindowLabel, invoke, isDesktopShell } from "../host";

// The window was already created with this frame; the page sets it again so
// that the frame does not depend on how the host happened to open the window.
const windowSteps: ReadonlyArray<readonly [string, Record<string, unknown>]> = [
  ["plugin:window|set_decorations", { value: true }],
  ["plugin:window|set_resizable", { value: true }],
  ["plugin:window|set_min_size", { value: { Logical: { width: 900, height: 600 } } }],
  ["plugin:window|set_max_size", { value: null }],
  ["plugin:window|set_size", { value: { Logical: { width: 1200, height: 800 } } }],
  ["plugin:window|center", {}],
  ["plugin:window|maximize", {}],
];

/** Sends the window commands one after another; the first failure ends the set-up unreported. */
export async function setupMainWindow(): Promise<void> {
  if (!isDesktopShell()) {
    return;
  }
  try {
    const label = currentWindowLabel();
    for (const [cmd, args] of windowSteps) {
      await invoke<null>(cmd, { label, ...args });
    }
  } catch {
    // The window keeps the frame it has; nothing here is worth showing the user.
  }
}
