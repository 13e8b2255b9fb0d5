import { useLayoutEffect, useRef, type RefObject } from "react";

/**
 * A ref that holds the value of the latest render. Handlers made once (a
 * listener installed at mount, a memoised set of callbacks) read through it
 * and so never act on the props of an earlier render.
 */
export function useLatest<T>(value: T): RefObject<T> {
  const latest = useRef(value);
  useLayoutEffect(() => {
    latest.current = value;
  });
  return latest;
}
