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

function Saver({ flushOnUnmount }: { flushOnUnmount: boolean }) {
  save = useDebouncedCallback((text: string) => saved.push(text), 350);
  const debounced = save;
  useEffect(() => (flushOnUnmount ? () => debounced.flush() : undefined), [debounced, flushOnUnmount]);
  return null;
}

async function mount(flushOnUnmount = false) {
  saved.length = 0;
  const root = createRoot(document.createElement("div"));
  await act(async () => root.render(<Saver flushOnUnmount={flushOnUnmount} />));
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
