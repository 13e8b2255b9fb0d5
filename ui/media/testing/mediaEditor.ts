import { Editor, type JSONContent } from "@tiptap/core";
import StarterKit from "@tiptap/starter-kit";
import { FileAttachment } from "../FileAttachment";
import { NoteImage } from "../NoteImage";

/**
 * A plain editor with the two file blocks, mounted inside a scrollable
 * "note-editor" container as the page editor is. Tests destroy it.
 */
export function mediaEditor(content: JSONContent): Editor {
  const container = document.createElement("div");
  container.className = "note-editor";
  document.body.append(container);
  const element = document.createElement("div");
  container.append(element);
  const editor = new Editor({ element, extensions: [StarterKit, NoteImage, FileAttachment], content });
  editor.on("destroy", () => container.remove());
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
