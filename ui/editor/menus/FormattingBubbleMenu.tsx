import type { Editor } from "@tiptap/core";
import type { EditorState } from "@tiptap/pm/state";
import { useEditorState } from "@tiptap/react";
import { BubbleMenu } from "@tiptap/react/menus";
import { selectionInCode } from "./selectionInCode";

const formattingMarks = [
  { mark: "bold", label: "B" },
  { mark: "italic", label: "I" },
  { mark: "code", label: "</>" },
  { mark: "strike", label: "S" },
] as const;

type FormattingMark = (typeof formattingMarks)[number]["mark"];

// Node selections (a selected image) count as a selection too.
const overSelectionOutsideCode = ({ state }: { state: EditorState }) => !state.selection.empty && !selectionInCode(state);

/** Floats over a selection outside code and toggles the four marks over it. */
export function FormattingBubbleMenu({ editor }: { editor: Editor }) {
  const active = useEditorState({
    editor,
    selector: ({ editor: current }) =>
      Object.fromEntries(formattingMarks.map(({ mark }) => [mark, current.isActive(mark)])) as Record<FormattingMark, boolean>,
  });
  return (
    <BubbleMenu
      editor={editor}
      className="bubble-menu"
      shouldShow={overSelectionOutsideCode}
    >
      {formattingMarks.map(({ mark, label }) => (
        <button
          key={mark}
          type="button"
          className={active[mark] ? "bubble-btn active" : "bubble-btn"}
          onClick={() => editor.chain().focus().toggleMark(mark).run()}
        >
          {label}
        </button>
      ))}
    </BubbleMenu>
  );
}
