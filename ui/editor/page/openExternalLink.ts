import { invoke } from "../../host";
import { externalLinkUrl } from "../schema";

/**
 * A click on a link in the document: web and mail addresses go to the
 * system's handler; the window itself never navigates.
 */
export function handleLinkClick(root: HTMLElement, event: MouseEvent): boolean {
  const anchor = event.target instanceof Element ? event.target.closest("a[href]") : null;
  if (anchor === null || !root.contains(anchor)) return false;
  event.preventDefault();
  const url = externalLinkUrl(anchor.getAttribute("href"));
  if (url !== null) {
    invoke("plugin:opener|open_url", { url }).catch(() => {
      // Nothing to show: the address simply does not open.
    });
  }
  return true;
}
