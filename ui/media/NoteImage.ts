import { Image } from "@tiptap/extension-image";
import { ReactNodeViewRenderer } from "@tiptap/react";
import { ImageNodeView } from "./ImageNodeView";

/**
 * The image block. `filePath` names the stored copy; `src` keeps the same
 * path for other readers of the document. Base64 sources are refused: they
 * would put whole files into the page's JSON.
 */
export const NoteImage = Image.extend({
  addAttributes() {
    return {
      ...this.parent?.(),
      filePath: {
        default: null,
        parseHTML: (element: HTMLElement) =>
          element.getAttribute("data-file-path") ?? element.getAttribute("data-path"),
        renderHTML: (attributes: Record<string, unknown>) =>
          attributes["filePath"] ? { "data-file-path": attributes["filePath"] } : {},
      },
    };
  },

  addNodeView() {
    return ReactNodeViewRenderer(ImageNodeView);
  },
}).configure({
  inline: false,
  allowBase64: false,
  HTMLAttributes: { class: "note-image-node" },
});
