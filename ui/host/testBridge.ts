import type { InvokeArgs, InvokeOptions, PapyraBridge } from "./bridge";

// Stand-in for the window shell's injected object, for unit tests of the
// page's own host-call code. It only records calls; the host is not imitated.

export interface RecordedCall {
  cmd: string;
  args: InvokeArgs | undefined;
  options: InvokeOptions | undefined;
}

export interface TestBridge {
  calls: RecordedCall[];
  callbacks: Map<number, (value: unknown) => void>;
}

export function installTestBridge(
  answer: (cmd: string, args: InvokeArgs | undefined) => Promise<unknown>,
): TestBridge {
  const state: TestBridge = { calls: [], callbacks: new Map() };
  let nextId = 1;
  const bridge: PapyraBridge = {
    invoke(cmd, args, options) {
      state.calls.push({ cmd, args, options });
      return answer(cmd, args);
    },
    transformCallback(callback) {
      const id = nextId++;
      state.callbacks.set(id, callback);
      return id;
    },
    unregisterCallback(id) {
      state.callbacks.delete(id);
    },
    metadata: { windowLabel: "main", webviewLabel: "main" },
  };
  window.__PAPYRA__ = Object.freeze(bridge);
  return state;
}

export function removeTestBridge(): void {
  delete window.__PAPYRA__;
}
