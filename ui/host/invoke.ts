import { requireBridge, type InvokeArgs, type InvokeOptions } from "./bridge";

/**
 * Calls a host command. The reply's type is the caller's to state; failures
 * reject with the host's message string, outside the desktop shell too.
 */
export async function invoke<T>(cmd: string, args?: InvokeArgs, options?: InvokeOptions): Promise<T> {
  const bridge = requireBridge();
  return (await bridge.invoke(cmd, args, options)) as T;
}
