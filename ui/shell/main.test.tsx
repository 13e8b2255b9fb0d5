import { act } from "react";
import { expect, it } from "vitest";

it("blocks the context menu everywhere and mounts the fatal error shell outside the desktop shell", async () => {
  document.body.innerHTML = '<div id="root"></div>';
  await act(async () => {
    await import("./main");
  });

  expect(document.querySelector(".error-shell p")?.textContent).toBe("启动桌面应用以启用 SQLite 本地持久化。");

  const input = document.body.appendChild(document.createElement("input"));
  const event = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
  // A handler lower down that stops propagation must not let the menu through.
  input.addEventListener("contextmenu", (e) => e.stopPropagation());
  input.dispatchEvent(event);
  expect(event.defaultPrevented).toBe(true);
});
