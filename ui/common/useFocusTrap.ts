import { useEffect, type RefObject } from "react";

const focusableSelector = 'a[href], button, input:not([type="hidden"]), select, textarea, [tabindex]';

/** The elements inside the container that Tab stops at, in document order. */
function tabStops(container: HTMLElement): HTMLElement[] {
  return [...container.querySelectorAll<HTMLElement>(focusableSelector)].filter(
    (element) => element.tabIndex >= 0 && !element.matches(":disabled"),
  );
}

/**
 * Keeps the keyboard inside an open dialog: its first stop takes the focus
 * when it opens, and Tab and Shift+Tab go round its own stops only, even
 * when a click inside it has left the focus on nothing. When it closes, the
 * focus goes back to where it was before.
 */
export function useFocusTrap(containerRef: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const container = containerRef.current;
    if (container === null) return;
    const before = document.activeElement;
    tabStops(container)[0]?.focus();

    function keepTabInside(event: KeyboardEvent) {
      if (event.key !== "Tab" || container === null) return;
      event.preventDefault();
      const stops = tabStops(container);
      if (stops.length === 0) return;
      const at = stops.indexOf(document.activeElement as HTMLElement);
      const step = event.shiftKey ? -1 : 1;
      // From outside the stops, Tab enters at the first and Shift+Tab at the last.
      const next = at === -1 ? (event.shiftKey ? stops.length - 1 : 0) : (at + step + stops.length) % stops.length;
      stops[next]?.focus();
    }

    document.addEventListener("keydown", keepTabInside, true);
    return () => {
      document.removeEventListener("keydown", keepTabInside, true);
      if (before instanceof HTMLElement && before.isConnected) before.focus();
    };
  }, [containerRef]);
}
