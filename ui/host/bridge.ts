// The bridge object that the desktop window shell injects before any page
// script runs. Only this folder touches it; the rest of the interface calls
// the host through the functions exported by index.ts.

/** JSON arguments, or raw bytes sent over the byte channel. */
export type InvokeArgs = Record<string, unknown> | Uint8Array | ArrayBuffer;

export interface InvokeOptions {
  /** Request headers for byte arguments (e.g. the target path of a file write). */
  headers?: Record<string, string>;
}

/** A file from another program that the host copies itself, named by its id. */
export interface HandedFile {
  id: string;
  size: number;
}

export interface PapyraBridge {
  /** Resolves with the reply's JSON value, or an ArrayBuffer for a byte reply; rejects with the error message string. */
  invoke(cmd: string, args?: InvokeArgs, options?: InvokeOptions): Promise<unknown>;
  transformCallback(callback: (value: unknown) => void, once?: boolean): number;
  unregisterCallback(id: number): void;
  /** Registers what runs when the window is asked to close; the window waits (briefly) for its promise. */
  setCloseRequestHandler?(handler: (() => Promise<void>) | null): void;
  /** The id and size of a file on the disk that the shell handed over in place of its bytes; null for any other. */
  handedFile?(file: File): HandedFile | null;
  /** Where the window shell serves stored audio and video to the player; empty or missing when it does not. */
  mediaBase?: string;
  metadata: { windowLabel: string; webviewLabel: string };
}

declare global {
  interface Window {
    __PAPYRA__?: PapyraBridge;
  }
}

/** Host calls fail with a message string, as the host's own errors do. */
export const notInDesktopShellMessage = "仅在桌面应用中可用";

export function requireBridge(): PapyraBridge {
  const bridge = window.__PAPYRA__;
  if (bridge === undefined) {
    throw notInDesktopShellMessage;
  }
  return bridge;
}
