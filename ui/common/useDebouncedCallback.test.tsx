import { act, useEffect } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { useDebouncedCallback, type DebouncedFunction } from "./useDebouncedCallback";

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

const saved: string[] = [];
let save: DebouncedFunction<[string]>;

function Saver({ flushOnUnmount, maxWaitMs }: { flushOnUnmount: boolean; maxWaitMs?: number }) {
  save = useDebouncedCallback((text: string) => saved.push(text), 350, { maxWaitMs });
  const debounced = save;
  useEffect(() => (flushOnUnmount ? () => debounced.flush() : undefined), [debounced, flushOnUnmount]);
  return null;
}

async function mount(flushOnUnmount = false, maxWaitMs?: number) {
  saved.length = 0;
  const root = createRoot(document.createElement("div"));
  await act(async () => root.render(<Saver flushOnUnmount={flushOnUnmount} maxWaitMs={maxWaitMs} />));
  return root;
}

it("runs only the last call of a burst, after the delay", async () => {
  const root = await mount();
  save("a");
  vi.advanceTimersByTime(300);
  save("ab");
  vi.advanceTimersByTime(349);
  expect(saved).toEqual([]);
  vi.advanceTimersByTime(1);
  expect(saved).toEqual(["ab"]);
  await act(async () => root.unmount());
});

it("flushes a pending call at once and nothing when none is pending", async () => {
  const root = await mount();
  save("x");
  save.flush();
  save.flush();
  vi.advanceTimersByTime(1000);
  expect(saved).toEqual(["x"]);
  await act(async () => root.unmount());
});

it("cancels the timer on unmount but still delivers a flush made during the unmount", async () => {
  const root = await mount(true);
  save("last words");
  await act(async () => root.unmount());
  vi.advanceTimersByTime(1000);
  expect(saved).toEqual(["last words"]);

  const quiet = await mount();
  save("dropped");
  await act(async () => quiet.unmount());
  vi.advanceTimersByTime(1000);
  expect(saved).toEqual([]);
});

it("with a maximum wait, runs the latest call of a burst that never pauses at least that often", async () => {
  const root = await mount(false, 2000);
  // A call every 300 ms for 5 s: the plain delay never elapses.
  for (let time = 0; time < 5000; time += 300) {
    save(`t${time}`);
    vi.advanceTimersByTime(300);
  }
  expect(saved).toEqual(["t1800", "t3900"]);
  // The burst's end still runs 350 ms after its last call, and a new burst starts its own wait.
  vi.advanceTimersByTime(50);
  expect(saved).toEqual(["t1800", "t3900", "t4800"]);
  save("late");
  vi.advanceTimersByTime(349);
  expect(saved).toHaveLength(3);
  save.flush();
  expect(saved).toEqual(["t1800", "t3900", "t4800", "late"]);
  vi.advanceTimersByTime(5000);
  expect(saved).toHaveLength(4);
  await act(async () => root.unmount());
});
