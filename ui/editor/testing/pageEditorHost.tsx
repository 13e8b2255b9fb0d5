// The page editor mounted the way the App mounts it (keyed by page, the
// stored content as its prop, patched after each save), over the real
// host. Saves can be held back to act out a slow disk.
import type { Editor } from "@tiptap/core";
import { act, useState } from "react";
import { createRoot, type Root } from "react-dom/client";
import { setPageContent } from "../../store";
import { PageEditor } from "../page/PageEditor";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export interface MountedPageEditor {
  editor(): Editor;
  /** Content saves asked for, as [page id, text], in order. */
  saves: Array<[string, string]>;
  /** Holds every save until `releaseSaves`. */
  holdSaves(): void;
  releaseSaves(): Promise<void>;
  open(pageId: string, contentJson: string): Promise<void>;
  /** Content written outside the editor (an import, a restore) reaching the App's copy of the page. */
  patchContent(contentJson: string): Promise<void>;
  unmount(): Promise<void>;
}

/**
 * Saves go to the page store unless `saveContent` says otherwise (a test
 * without a host).
 */
export async function mountPageEditor(
  pageId: string,
  contentJson: string,
  saveContent: (pageId: string, text: string) => unknown = setPageContent,
): Promise<MountedPageEditor> {
  const container = document.createElement("div");
  document.body.append(container);
  const root: Root = createRoot(container);
  const saves: Array<[string, string]> = [];
  let gate: Promise<void> | null = null;
  let release = () => {};
  let shown = { pageId, contentJson };
  let setShown: (page: { pageId: string; contentJson: string }) => void = () => {};

  async function save(id: string, text: string) {
    saves.push([id, text]);
    if (gate !== null) await gate;
    await saveContent(id, text);
    // The App patches its copy of the open page only.
    if (shown.pageId === id) setShown({ pageId: id, contentJson: text });
  }

  function Host() {
    const [page, setPage] = useState(shown);
    shown = page;
    setShown = (next) => {
      shown = next;
      setPage(next);
    };
    return (
      <PageEditor
        key={page.pageId}
        pageId={page.pageId}
        contentJson={page.contentJson}
        pageRefs={[]}
        onOpenPage={() => {}}
        onSaveContent={save}
      />
    );
  }

  await act(async () => root.render(<Host />));
  return {
    saves,
    editor() {
      const element = container.querySelector(".note-editor-prose") as (HTMLElement & { editor?: Editor }) | null;
      if (element?.editor === undefined) throw new Error("no editor is mounted");
      return element.editor;
    },
    holdSaves() {
      gate = new Promise((done) => (release = done));
    },
    async releaseSaves() {
      gate = null;
      await act(async () => release());
    },
    async open(nextId, nextContent) {
      await act(async () => setShown({ pageId: nextId, contentJson: nextContent }));
    },
    async patchContent(nextContent) {
      await act(async () => setShown({ pageId: shown.pageId, contentJson: nextContent }));
    },
    async unmount() {
      await act(async () => root.unmount());
      container.remove();
    },
  };
}
