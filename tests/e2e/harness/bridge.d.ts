// The bridge the program's shell puts into its page, as the journeys call it.
export {};

declare global {
  interface Window {
    __PAPYRA__: {
      invoke(cmd: string, args?: unknown, options?: { headers?: Record<string, string> }): Promise<unknown>;
      transformCallback(callback: (value: unknown) => void, once?: boolean): number;
    };
  }
}
