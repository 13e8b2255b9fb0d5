import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, expect, it, vi } from "vitest";
import { watchHostCalls } from "../store/testing/pageTable";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { AboutDialog } from "./AboutDialog";

let host: HeadlessHost | undefined;
let root: Root | undefined;

afterEach(async () => {
  await act(async () => root?.unmount());
  root = undefined;
  await host?.stop();
  host = undefined;
  document.body.innerHTML = "";
});

async function render(open: boolean, onClose: () => void) {
  root ??= createRoot(document.body.appendChild(document.createElement("div")));
  await act(async () => root?.render(<AboutDialog open={open} onClose={onClose} />));
}

const bodyLines = () => [...document.querySelectorAll(".about-body p")].map((p) => p.textContent);

it("shows 0.1.0 until the host gives its version, and keeps it when a later request fails", async () => {
  host = await startHeadlessHost();
  let answer: "hold" | "fail" = "hold";
  let release: () => void = () => {};
  const calls = watchHostCalls((_call, forward) => {
    if (answer === "fail") return Promise.reject("Command plugin:app|version not allowed by ACL");
    return new Promise((resolve, reject) => {
      release = () => forward().then(resolve, reject);
    });
  });
  const onClose = vi.fn();
  await render(false, onClose);
  expect(document.querySelector(".modal-overlay")).toBeNull();

  await render(true, onClose);
  expect(bodyLines()).toEqual(["纸莎簿", "版本 0.1.0", `© ${new Date().getFullYear()} 纸莎簿`]);
  expect(document.querySelector("[role=dialog]")?.getAttribute("aria-label")).toBe("关于我们");
  await act(async () => release());
  await act(async () => new Promise((resolve) => setTimeout(resolve, 20)));
  expect(bodyLines()).toContain("版本 0.2.1");

  answer = "fail";
  await render(false, onClose);
  await render(true, onClose);
  await act(async () => new Promise((resolve) => setTimeout(resolve, 20)));
  expect(bodyLines()).toContain("版本 0.2.1");
  expect(calls.map((call) => call.cmd)).toEqual(["plugin:app|version", "plugin:app|version"]);
});

it("closes on the overlay and the button, not on a click inside the panel", async () => {
  const onClose = vi.fn();
  await render(true, onClose);
  // Its one button takes the focus, and keeps it on Tab.
  const button = document.querySelector<HTMLElement>(".about-panel .primary-btn");
  expect(document.activeElement).toBe(button);
  await act(async () => button?.dispatchEvent(new KeyboardEvent("keydown", { key: "Tab", bubbles: true, cancelable: true })));
  expect(document.activeElement).toBe(button);
  await act(async () => document.querySelector<HTMLElement>(".about-panel")?.click());
  expect(onClose).not.toHaveBeenCalled();
  await act(async () => document.querySelector<HTMLElement>(".modal-overlay")?.click());
  await act(async () => document.querySelector<HTMLElement>(".primary-btn")?.click());
  expect(onClose).toHaveBeenCalledTimes(2);
});
