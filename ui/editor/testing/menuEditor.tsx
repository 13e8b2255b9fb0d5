// A real editor mounted the way the page editor mounts it, with the menus
// and the "[[" list rendered beside it, for tests that use them as a user does.
import { Editor, type Extensions, type JSONContent } from "@tiptap/core";
import { Details, DetailsContent, DetailsSummary } from "@tiptap/extension-details";
import { TaskItem, TaskList } from "@tiptap/extension-list";
import { EditorContent } from "@tiptap/react";
import StarterKit from "@tiptap/starter-kit";
import { act } from "react";
import { createRoot } from "react-dom/client";
import { PageLink } from "../links/PageLink";
import { pageLinkSuggestion } from "../links/pageLinkSuggestion";
import { FormattingBubbleMenu } from "../menus/FormattingBubbleMenu";
import { InsertBlockMenu } from "../menus/InsertBlockMenu";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const extensions: Extensions = [
  StarterKit.configure({ code: { HTMLAttributes: { class: "inline-code" } } }),
  TaskList,
  TaskItem.configure({ nested: true }),
  Details.configure({ persist: true }),
  DetailsSummary,
  DetailsContent,
  PageLink,
  pageLinkSuggestion,
];

export interface MountedEditor {
  editor: Editor;
  unmount(): void;
}

export async function mountWithMenus(content: JSONContent | string): Promise<MountedEditor> {
  const container = document.body.appendChild(document.createElement("div"));
  const editor = new Editor({ element: document.createElement("div"), extensions, content, injectCSS: false });
  const root = createRoot(container);
  await act(async () =>
    root.render(
      <div className="note-editor">
        <FormattingBubbleMenu editor={editor} />
        <InsertBlockMenu editor={editor} />
        <EditorContent editor={editor} />
      </div>,
    ),
  );
  await act(async () => {
    editor.commands.focus("end");
  });
  return {
    editor,
    unmount() {
      act(() => root.unmount());
      editor.destroy();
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
