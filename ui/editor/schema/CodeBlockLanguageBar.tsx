// The bar over the code block that holds the cursor: the block's language
// and a button that copies the whole block.
import type { Editor } from "@tiptap/core";
import { useEditorState } from "@tiptap/react";
import { BubbleMenu } from "@tiptap/react/menus";
import { useEffect, useRef, useState } from "react";
import { codeBlockAround, currentCodeBlockElement, currentCodeBlockText } from "./codeBlockCommands";
import { codeBlockLanguages, codeLanguageLabel, normalizeCodeLanguage } from "./codeLanguages";

const copiedResetMs = 1500;

function focusInsideBar(): boolean {
  const active = document.activeElement;
  return active instanceof Element && active.closest(".code-block-lang-bar") !== null;
}

export function CodeBlockLanguageBar({ editor }: { editor: Editor }) {
  const [copied, setCopied] = useState(false);
  const [scrollTarget, setScrollTarget] = useState<HTMLElement | Window>(window);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const language = useEditorState({
    editor,
    selector: ({ editor: current }) => {
      const block = codeBlockAround(current.state.selection.$from);
      return block === null ? null : normalizeCodeLanguage(block.node.attrs["language"] as string | null);
    },
  });

  useEffect(() => {
    const container = editor.view.dom.closest<HTMLElement>(".note-editor");
    if (container !== null) setScrollTarget(container);
  }, [editor]);

  useEffect(
    () => () => {
      if (copiedTimer.current !== null) clearTimeout(copiedTimer.current);
    },
    [],
  );

  const chooseLanguage = (id: string) => {
    editor.chain().focus().updateAttributes("codeBlock", { language: normalizeCodeLanguage(id) }).run();
  };

  const copyCode = () => {
    navigator.clipboard.writeText(currentCodeBlockText(editor)).then(
      () => {
        setCopied(true);
        if (copiedTimer.current !== null) clearTimeout(copiedTimer.current);
        copiedTimer.current = setTimeout(() => setCopied(false), copiedResetMs);
      },
      () => {
        // A refused clipboard changes nothing.
      },
    );
  };

  const current = language ?? "plaintext";
  return (
    <BubbleMenu
      editor={editor}
      pluginKey="codeBlockLangBar"
      className="code-block-lang-bar"
      updateDelay={0}
      shouldShow={({ editor: shown, view }) =>
        codeBlockAround(shown.state.selection.$from) !== null && shown.isEditable && (view.hasFocus() || focusInsideBar())
      }
      getReferencedVirtualElement={() => {
        const element = currentCodeBlockElement(editor);
        return element === null
          ? null
          : { getBoundingClientRect: () => element.getBoundingClientRect(), getClientRects: () => element.getClientRects() };
      }}
      options={{ placement: "top-start", offset: 6, scrollTarget }}
    >
      <span className="code-block-lang-label">代码块</span>
      <select
        className="code-block-lang-select"
        aria-label="编程语言"
        value={current}
        onChange={(event) => chooseLanguage(event.target.value)}
      >
        {codeBlockLanguages.map((entry) => (
          <option key={entry.id} value={entry.id}>
            {entry.label}
          </option>
        ))}
      </select>
      <span className="code-block-lang-hint">{codeLanguageLabel(current)}</span>
      <button type="button" className="ghost-btn sm-inline" onClick={copyCode}>
        {copied ? "已复制" : "复制代码"}
      </button>
      <span className="code-block-lang-hint">Ctrl+Enter 退出 · 下方段落输入 /</span>
    </BubbleMenu>
  );
}
