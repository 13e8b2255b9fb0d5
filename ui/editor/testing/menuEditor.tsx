// The page editor as the App mounts it, with its menus and the "[[" list,
// for tests that use them as a user does. Saves go nowhere: these tests look
// at the document, not at what is stored.
import type { Editor, JSONContent } from "@tiptap/core";
import { act } from "react";
import { createRoot } from "react-dom/client";
import type { PageRef } from "../../store";
import { PageEditor } from "../page/PageEditor";

export interface MountedEditor {
  editor: Editor;
  unmount(): void;
}

export interface PageEditorOptions {
  pageId?: string;
  pageRefs?: PageRef[];
  onOpenPage?: (pageId: string) => void;
}

export async function mountWithMenus(content: JSONContent, options: PageEditorOptions = {}): Promise<MountedEditor> {
  const container = document.body.appendChild(document.createElement("div"));
  const root = createRoot(container);
  await act(async () =>
    root.render(
      <PageEditor
        pageId={options.pageId ?? "page"}
        contentJson={JSON.stringify(content)}
        pageRefs={options.pageRefs ?? []}
        onOpenPage={options.onOpenPage ?? (() => {})}
        onSaveContent={() => {}}
      />,
    ),
  );
  const editor = (container.querySelector(".note-editor-prose") as HTMLElement & { editor: Editor }).editor;
  await act(async () => {
    editor.commands.focus("end");
  });
  return {
    editor,
    unmount() {
      act(() => root.unmount());
      container.remove();
    },
  };
}

/** Lets React and the suggestion's item lookup settle after input. */
export async function settle(): Promise<void> {
  await act(async () => {
    await new Promise((done) => setTimeout(done, 0));
  });
}
