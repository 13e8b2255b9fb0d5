// Drives the interface in tests the way a user does: mounting it as main.tsx
// does, typing, clicking, and waiting for the real host's replies.
import { act, StrictMode, type ReactNode } from "react";
import { createRoot, type Root } from "react-dom/client";

let root: Root | undefined;

/** Renders the element in strict mode into a fresh container of the body. */
export async function mountStrict(element: ReactNode): Promise<void> {
  const container = document.body.appendChild(document.createElement("div"));
  await act(async () => {
    root = createRoot(container);
    root.render(<StrictMode>{element}</StrictMode>);
  });
}

/** Unmounts what `mountStrict` rendered and empties the body. */
export async function unmountAll(): Promise<void> {
  await act(async () => root?.unmount());
  root = undefined;
  document.body.innerHTML = "";
}

/** Lets real time pass, with React's updates inside act. */
export async function pause(ms: number): Promise<void> {
  await act(async () => {
    await new Promise((resolve) => setTimeout(resolve, ms));
  });
}

/**
 * Lets the host's replies and React's updates land until the condition
 * holds. It yields through the event loop only, so fake timers stay where
 * the test put them. Once it holds, what the awaited reply sets off lands
 * inside act too: one more turn, or `settleMs` of real time for replies that
 * may still be on their way.
 */
export async function waitFor(condition: () => boolean, what: string, settleMs = 0): Promise<void> {
  const deadline = performance.now() + 4000;
  const turn = () =>
    act(async () => {
      await new Promise((resolve) => setImmediate(resolve));
    });
  while (!condition()) {
    if (performance.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await turn();
  }
  if (settleMs > 0) await pause(settleMs);
  else await turn();
}

export function element<E extends Element = HTMLElement>(selector: string, scope: ParentNode = document): E {
  const found = scope.querySelector<E>(selector);
  if (found === null) throw new Error(`nothing matches ${selector}`);
  return found;
}

export async function click(target: Element): Promise<void> {
  await act(async () => {
    target.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true }));
  });
}

const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set;

function fireInput(input: HTMLInputElement, text: string): void {
  // The prototype's setter, so that React sees the value change as typing.
  setValue?.call(input, text);
  input.dispatchEvent(new InputEvent("input", { bubbles: true, data: text, inputType: "insertText" }));
}

export async function typeText(input: HTMLInputElement, text: string): Promise<void> {
  await act(async () => fireInput(input, text));
}

// Forms are driven synchronously: React renders the updates an event makes
// before the next check, as a browser paints them before the next press. A
// press is a mouse click that the browser turns into a form submission after
// its own required and minimum-length checks.

/** Runs the change in act and renders what it set off before returning. */
export function now(change: () => void): void {
  act(change);
}

export function typeInto(input: HTMLInputElement, text: string): void {
  now(() => fireInput(input, text));
}

export function press(target: Element): void {
  now(() => target.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true })));
}

/** Waits until the assertion passes, as `vi.waitFor` does, with the host's replies landing inside act. */
export async function eventually(assertion: () => void): Promise<void> {
  let failure: unknown;
  const passes = () => {
    try {
      assertion();
      return true;
    } catch (error) {
      failure = error;
      return false;
    }
  };
  try {
    await waitFor(passes, "the assertion");
  } catch {
    throw failure;
  }
}

/** The input of the form field labelled `label` inside `scope`. */
export function field(scope: ParentNode, label: string): HTMLInputElement {
  for (const candidate of scope.querySelectorAll("label.login-field")) {
    const input = candidate.querySelector("input");
    if (candidate.querySelector("span")?.textContent === label && input !== null) return input;
  }
  throw new Error(`no field labelled ${label}`);
}

export function fieldLabels(scope: ParentNode): string[] {
  return [...scope.querySelectorAll("label.login-field > span")].map((span) => span.textContent ?? "");
}
