import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { isDesktopShell } from "../host";
import { App } from "./App";
import { AppErrorBoundary } from "./AppErrorBoundary";
import { setupMainWindow } from "./setupMainWindow";
import "./styles.css";

// The web view's own menu (reload, inspect) has no place in a desktop app,
// also not in text inputs or the editor.
document.addEventListener("contextmenu", (event) => event.preventDefault(), { capture: true });

if (isDesktopShell()) {
  void setupMainWindow();
}

const rootElement = document.getElementById("root");
if (rootElement === null) {
  throw new Error("index.html has no #root element");
}
createRoot(rootElement).render(
  <StrictMode>
    <AppErrorBoundary>
      <App />
    </AppErrorBoundary>
  </StrictMode>,
);
