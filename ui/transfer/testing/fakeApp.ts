// The App root's side of the transfer flows as plain recorded state, for
// tests that drive a flow without mounting the interface.
import type { Page } from "../../store";
import type { EditorAccess } from "../editorAccess";
import type { ImportMarkdownApp } from "../importMarkdownFlow";

export interface RecordedApp extends ImportMarkdownApp {
  events: string[];
  shown: { page: Page; title: string } | null;
}

export function noEditor(): EditorAccess {
  return { flushPendingSave: null, getContentJson: null, applyContentJson: null, lockEditing: () => () => {} };
}

export function recordedApp(fields: Partial<ImportMarkdownApp> = {}): RecordedApp {
  const app: RecordedApp = {
    editor: noEditor(),
    activeId: null,
    currentPage: null,
    mainView: "editor",
    events: [],
    shown: null,
    async reloadPages() {
      app.events.push("reloadPages");
      return [];
    },
    markTitleEditedByHand: () => app.events.push("titleEditedByHand"),
    skipNextPageLoad: () => app.events.push("skipNextPageLoad"),
    pushHistory: () => app.events.push("pushHistory"),
    showImportedPage(page, title) {
      app.shown = { page, title };
      app.events.push("showImportedPage");
    },
    ...fields,
  };
  return app;
}

export function nextFrames(count = 2): Promise<void> {
  return new Promise((resolve) => {
    const step = (left: number) => (left === 0 ? resolve() : requestAnimationFrame(() => step(left - 1)));
    step(count + 1);
  });
}
