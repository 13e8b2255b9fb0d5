import { mergeAttributes, Node } from "@tiptap/core";
import { ReactNodeViewRenderer } from "@tiptap/react";
import { AttachmentNodeView } from "./AttachmentNodeView";

/** A stored file shown as a card, or as a player for audio and video. */
export const FileAttachment = Node.create({
  name: "fileAttachment",
  group: "block",
  atom: true,
  selectable: true,
  draggable: true,

  addAttributes() {
    return {
      filePath: { default: null },
      fileName: { default: "附件" },
      mimeType: { default: "" },
      fileSize: {
        default: 0,
        parseHTML: (element: HTMLElement) => Number(element.getAttribute("fileSize")) || 0,
      },
    };
  },

  parseHTML() {
    return [{ tag: 'div[data-type="file-attachment"]' }];
  },

  renderHTML({ HTMLAttributes }) {
    return ["div", mergeAttributes({ "data-type": "file-attachment" }, HTMLAttributes)];
  },

  addNodeView() {
    return ReactNodeViewRenderer(AttachmentNodeView);
  },
});
