// The code block: lowlight highlighting (only of the blocks a change
// touches), the "```" rule that converts at the third accent, and the keys
// that belong to code.
//
// Its key bindings must win over the list items' own Enter and Tab (which
// would split or indent a task item around the code), so the block runs
// one step above the default priority. Paragraph still sorts first, so the
// default block of the schema stays a paragraph.
import { textblockTypeInputRule, type Editor } from "@tiptap/core";
import CodeBlock from "@tiptap/extension-code-block";
import { TextSelection } from "@tiptap/pm/state";
import { codeBlockAround } from "./codeBlockCommands";
import { codeHighlighter } from "./codeHighlighter";
import { codeHighlightPlugin } from "./codeHighlightPlugin";
import { normalizeCodeLanguage } from "./codeLanguages";

const graveAccentRule = /^```([A-Za-z0-9#+-]*)$/;

function inCodeBlock(editor: Editor): boolean {
  return codeBlockAround(editor.state.selection.$from) !== null;
}

/** The cursor at the very end of its code block's text, with nothing selected. */
function atEndOfCodeBlock(editor: Editor): boolean {
  const { empty, $from } = editor.state.selection;
  return empty && $from.parent.type.name === "codeBlock" && $from.parentOffset === $from.parent.content.size;
}

export const HighlightedCodeBlock = CodeBlock.extend({
  priority: 101,

  addProseMirrorPlugins() {
    return [
      ...(this.parent?.() ?? []),
      codeHighlightPlugin({
        name: this.name,
        highlighter: codeHighlighter,
        defaultLanguage: this.options.defaultLanguage ?? "plaintext",
      }),
    ];
  },

  addInputRules() {
    return [
      ...(this.parent?.() ?? []),
      textblockTypeInputRule({
        find: graveAccentRule,
        type: this.type,
        getAttributes: (match) => ({ language: normalizeCodeLanguage(match[1]) }),
      }),
    ];
  },

  addKeyboardShortcuts() {
    const library = this.parent?.() ?? {};
    return {
      ...library,
      "Mod-Alt-c": () => this.editor.commands.toggleCodeBlock(),
      "Mod-Enter": () => inCodeBlock(this.editor) && this.editor.chain().focus().exitCode().run(),
      ArrowDown: () => {
        const { editor } = this;
        if (!atEndOfCodeBlock(editor)) return false;
        const { $from } = editor.state.selection;
        const after = $from.after();
        const next = editor.state.doc.nodeAt(after);
        if (next?.type.name !== "paragraph") return false;
        editor.view.dispatch(editor.state.tr.setSelection(TextSelection.create(editor.state.doc, after + 1)));
        return true;
      },
      Tab: () => {
        if (!inCodeBlock(this.editor)) return false;
        return this.editor.commands.command(({ tr }) => {
          tr.insertText("\t");
          return true;
        });
      },
      // The library's exit on a third Enter, else a line feed in the code
      // (without this a code block inside a list item would split the item).
      Enter: (props) => {
        if (!inCodeBlock(this.editor)) return false;
        return library["Enter"]?.(props) || this.editor.commands.newlineInCode();
      },
    };
  },
}).configure({
  defaultLanguage: "plaintext",
  HTMLAttributes: { class: "hljs-code-block" },
});
