import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, expect, it, vi } from "vitest";
import { AppErrorBoundary } from "./AppErrorBoundary";

afterEach(() => {
  vi.restoreAllMocks();
  document.body.innerHTML = "";
});

function Broken(): never {
  throw new Error("page list is not iterable");
}

it("replaces a failed render by the error screen and logs the error with its component stack", async () => {
  const consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
  const container = document.body.appendChild(document.createElement("div"));
  await act(async () => {
    createRoot(container).render(
      <AppErrorBoundary>
        <Broken />
      </AppErrorBoundary>,
    );
  });

  const shell = container.firstElementChild;
  expect(shell?.className).toBe("app-shell error-shell");
  expect([...(shell?.children ?? [])].map((child) => [child.tagName, child.className, child.textContent])).toEqual([
    ["H1", "", "Papyra"],
    ["P", "", "界面加载出错："],
    ["PRE", "error-pre", "page list is not iterable"],
    ["P", "hint", "请完全退出后重新运行"],
  ]);
  const logged = consoleError.mock.calls.find(([first]) => first === "Papyra render error:");
  expect(logged?.[1]).toBeInstanceOf(Error);
  expect(logged?.[2]).toContain("Broken");
});
