// A real editor with the page editor's extensions in happy-dom, and input
// the way the web view delivers it: key-downs through the view's own
// handlers, text through the input rules' hook.
import { Editor, type JSONContent } from "@tiptap/core";
import { TextSelection } from "@tiptap/pm/state";
import { editorExtensions } from "../schema";

export function mountEditor(content: JSONContent | string): Editor {
  const element = document.createElement("div");
  document.body.append(element);
  const editor = new Editor({ element, extensions: editorExtensions, content, injectCSS: false });
  editor.on("destroy", () => element.remove());
  return editor;
}

export interface KeyModifiers {
  ctrl?: boolean;
  alt?: boolean;
  shift?: boolean;
}

/** Dispatches one key-down on the editable element; answers whether the editor took it. */
export function pressKey(editor: Editor, key: string, modifiers: KeyModifiers = {}): boolean {
  const event = new KeyboardEvent("keydown", {
    key,
    ctrlKey: modifiers.ctrl ?? false,
    altKey: modifiers.alt ?? false,
    shiftKey: modifiers.shift ?? false,
    bubbles: true,
    cancelable: true,
  });
  editor.view.dom.dispatchEvent(event);
  return event.defaultPrevented;
}

/** Types text one character at a time, as text input reaches the view. */
export function typeText(editor: Editor, text: string): void {
  const { view } = editor;
  for (const character of text) {
    const { from, to } = view.state.selection;
    const handled = view.someProp("handleTextInput", (handle) =>
      handle(view, from, to, character, () => view.state.tr.insertText(character, from, to)),
    );
    if (!handled) view.dispatch(view.state.tr.insertText(character, from, to));
  }
}

/** Puts the cursor at the end of the text of the first node matching the test. */
export function placeCursorAtEnd(editor: Editor, matches: (type: string, text: string) => boolean): void {
  let target: number | null = null;
  editor.state.doc.descendants((node, pos) => {
    if (target !== null) return false;
    if (node.isTextblock && matches(node.type.name, node.textContent)) target = pos + 1 + node.content.size;
    return true;
  });
  if (target === null) throw new Error("no such block");
  editor.view.dispatch(editor.state.tr.setSelection(TextSelection.create(editor.state.doc, target)));
}
