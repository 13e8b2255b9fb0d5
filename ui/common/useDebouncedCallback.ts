// Debounce for saves and searches: only the last call of a burst runs, after
// the delay. With a maximum wait, a burst that keeps going also runs its
// latest call once that long has passed since the burst's first call, so a
// save is never held back indefinitely by continuous typing. Unmounting
// cancels the timers but keeps the pending arguments, so a flush made while
// the component goes away still delivers the last call.
import { useEffect, useMemo, useRef } from "react";
import { useLatest } from "./useLatest";

export type DebouncedFunction<Args extends unknown[]> = ((...args: Args) => void) & {
  /** Runs a pending call at once; does nothing when none is pending. */
  flush(): void;
  /** Drops a pending call unrun. */
  cancel(): void;
};

export interface DebounceOptions {
  /** The longest a pending call waits while calls keep coming, in milliseconds. */
  maxWaitMs?: number;
}

type Timer = ReturnType<typeof setTimeout>;
type TimerRef = { current: Timer | null };

function clearTimers(...timers: TimerRef[]): void {
  for (const timer of timers) {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  }
}

export function useDebouncedCallback<Args extends unknown[]>(
  callback: (...args: Args) => void,
  delayMs: number,
  { maxWaitMs }: DebounceOptions = {},
): DebouncedFunction<Args> {
  const latest = useLatest(callback);
  const timer = useRef<Timer | null>(null);
  const maxTimer = useRef<Timer | null>(null);
  const pending = useRef<Args | null>(null);

  const debounced = useMemo(() => {
    const runPending = () => {
      clearTimers(timer, maxTimer);
      const args = pending.current;
      pending.current = null;
      if (args !== null) latest.current(...args);
    };
    const call = (...args: Args) => {
      pending.current = args;
      clearTimers(timer);
      timer.current = setTimeout(runPending, delayMs);
      if (maxWaitMs !== undefined && maxTimer.current === null) maxTimer.current = setTimeout(runPending, maxWaitMs);
    };
    return Object.assign(call, {
      flush: runPending,
      cancel() {
        clearTimers(timer, maxTimer);
        pending.current = null;
      },
    });
  }, [delayMs, maxWaitMs, latest]);

  useEffect(() => () => clearTimers(timer, maxTimer), []);

  return debounced;
}
