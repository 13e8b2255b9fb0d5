import type { JSONContent } from "@tiptap/core";
import { Editor, EditorContent } from "@tiptap/react";
import StarterKit from "@tiptap/starter-kit";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { FileAttachment } from "../FileAttachment";
import { NoteImage } from "../NoteImage";

/**
 * An editor with the two file blocks and their React views, mounted inside a
 * "note-editor" container as the page editor is. Destroying the editor
 * unmounts it.
 */
export function mediaEditor(content: JSONContent): Editor {
  const container = document.createElement("div");
  container.className = "note-editor";
  document.body.append(container);
  const editor = new Editor({ extensions: [StarterKit, NoteImage, FileAttachment], content });
  const root = createRoot(container);
  flushSync(() => root.render(<EditorContent editor={editor} />));
  editor.on("destroy", () => {
    root.unmount();
    container.remove();
  });
  return editor;
}

/** The document's blocks as short labels: "p:text", "p", "image:path", "file:name", "h1:text". */
export function blockLabels(node: JSONContent): string[] {
  return (node.content ?? []).map((child) => {
    const text = (child.content ?? []).map((part) => part.text ?? "").join("");
    switch (child.type) {
      case "paragraph":
        return text === "" ? "p" : `p:${text}`;
      case "heading":
        return `h${String(child.attrs?.["level"])}:${text}`;
      case "image":
        return `image:${String(child.attrs?.["filePath"])}`;
      case "fileAttachment":
        return `file:${String(child.attrs?.["fileName"])}`;
      default:
        return `${child.type ?? "?"}[${blockLabels(child).join(",")}]`;
    }
  });
}
