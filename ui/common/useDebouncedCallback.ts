// Debounce for saves and searches: only the last call of a burst runs, after
// the delay. Unmounting cancels the timer but keeps the pending arguments, so
// a flush made while the component goes away still delivers the last call.
import { useEffect, useMemo, useRef } from "react";
import { useLatest } from "./useLatest";

export type DebouncedFunction<Args extends unknown[]> = ((...args: Args) => void) & {
  /** Runs a pending call at once; does nothing when none is pending. */
  flush(): void;
  /** Drops a pending call unrun. */
  cancel(): void;
};

export function useDebouncedCallback<Args extends unknown[]>(
  callback: (...args: Args) => void,
  delayMs: number,
): DebouncedFunction<Args> {
  const latest = useLatest(callback);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const pending = useRef<Args | null>(null);

  const debounced = useMemo(() => {
    const cancelTimer = () => {
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = null;
    };
    const runPending = () => {
      const args = pending.current;
      pending.current = null;
      if (args !== null) latest.current(...args);
    };
    const call = (...args: Args) => {
      pending.current = args;
      cancelTimer();
      timer.current = setTimeout(() => {
        timer.current = null;
        runPending();
      }, delayMs);
    };
    return Object.assign(call, {
      flush() {
        cancelTimer();
        runPending();
      },
      cancel() {
        cancelTimer();
        pending.current = null;
      },
    });
  }, [delayMs, latest]);

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = null;
    },
    [],
  );

  return debounced;
}
