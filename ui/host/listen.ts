import { transformCallback, unregisterCallback } from "./callbacks";
import { invoke } from "./invoke";

export interface HostEvent<T> {
  event: string;
  id: number;
  payload: T;
}

export type UnlistenFn = () => Promise<void>;

/** Subscribes to a host event; the returned function ends the subscription. */
export async function listen<T>(event: string, handler: (event: HostEvent<T>) => void): Promise<UnlistenFn> {
  const handlerId = transformCallback((value) => handler(value as HostEvent<T>));
  let eventId: number;
  try {
    eventId = await invoke<number>("plugin:event|listen", { event, target: { kind: "Any" }, handler: handlerId });
  } catch (error) {
    unregisterCallback(handlerId);
    throw error;
  }
  return async () => {
    try {
      await invoke<null>("plugin:event|unlisten", { event, eventId });
    } finally {
      unregisterCallback(handlerId);
    }
  };
}
