import { Mark, mergeAttributes } from "@tiptap/core";
import { Plugin, PluginKey } from "@tiptap/pm/state";
import { pageLinkBridge } from "../page/pageLinkBridge";

/** Text that links to another page; a click opens that page. */
export const PageLink = Mark.create({
  name: "pageLink",
  // Typing at the end of a link writes plain text after it.
  inclusive: false,

  addAttributes() {
    return {
      pageId: {
        default: null,
        parseHTML: (element) => element.getAttribute("data-page-id"),
        renderHTML: (attributes) => ({ "data-page-id": attributes["pageId"] }),
      },
      label: {
        default: null,
        parseHTML: (element) => element.getAttribute("data-page-label"),
        renderHTML: (attributes) => ({ "data-page-label": attributes["label"] }),
      },
    };
  },

  parseHTML() {
    return [{ tag: "span[data-page-id]" }];
  },

  renderHTML({ HTMLAttributes }) {
    return ["span", mergeAttributes({ class: "page-link", role: "link", tabindex: "0" }, HTMLAttributes), 0];
  },

  addProseMirrorPlugins() {
    return [
      new Plugin({
        key: new PluginKey("pageLinkClick"),
        props: {
          handleClick(_view, _position, event) {
            const target = event.target instanceof Element ? event.target.closest("[data-page-id]") : null;
            const pageId = target?.getAttribute("data-page-id") ?? "";
            if (pageId === "") return false;
            pageLinkBridge.onNavigate(pageId);
            // Handled, so the caret stays where it was.
            return true;
          },
        },
      }),
    ];
  },
});
