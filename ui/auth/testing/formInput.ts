// Drives forms the way a user does: typing fires input events on the field,
// a press is a mouse click that the browser turns into a form submission
// (after its own required and minimum-length checks). React renders the
// updates an event makes before the next check, as a browser paints them
// before the next press.
import { flushSync } from "react-dom";

const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set;

export function typeInto(input: HTMLInputElement, text: string): void {
  // The prototype's setter, so that React sees the value change as typing.
  setValue?.call(input, text);
  flushSync(() => input.dispatchEvent(new InputEvent("input", { bubbles: true, data: text, inputType: "insertText" })));
}

export function press(element: Element): void {
  flushSync(() => element.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true })));
}

/** The input of the field labelled `label` inside `root`. */
export function field(root: ParentNode, label: string): HTMLInputElement {
  for (const candidate of root.querySelectorAll("label.login-field")) {
    const input = candidate.querySelector("input");
    if (candidate.querySelector("span")?.textContent === label && input !== null) return input;
  }
  throw new Error(`no field labelled ${label}`);
}

export function fieldLabels(root: ParentNode): string[] {
  return [...root.querySelectorAll("label.login-field > span")].map((span) => span.textContent ?? "");
}
