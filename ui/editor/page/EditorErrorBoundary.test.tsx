import { act } from "react";
import { createRoot } from "react-dom/client";
import { expect, it, vi } from "vitest";
import { EditorErrorBoundary } from "./EditorErrorBoundary";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

it("shows the failure with a retry that renders the editor again", async () => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  let failing = true;
  function Flaky() {
    if (failing) throw new Error("schema broke");
    return <p className="editor-ok">editor</p>;
  }
  const onRetry = vi.fn();
  const container = document.body.appendChild(document.createElement("div"));
  const root = createRoot(container);
  await act(async () =>
    root.render(
      <EditorErrorBoundary onRetry={onRetry}>
        <Flaky />
      </EditorErrorBoundary>,
    ),
  );
  expect(container.querySelector(".editor-error p")?.textContent).toBe("编辑器加载失败：schema broke");
  expect(console.error).toHaveBeenCalledWith("Editor error:", expect.any(Error), expect.any(String));
  failing = false;
  await act(async () => container.querySelector<HTMLButtonElement>(".editor-error button.ghost-btn")!.click());
  expect(container.querySelector(".editor-ok")).not.toBeNull();
  expect(onRetry).toHaveBeenCalledTimes(1);
  await act(async () => root.unmount());
  container.remove();
  vi.restoreAllMocks();
});
