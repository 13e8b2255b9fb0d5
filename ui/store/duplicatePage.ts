import type { Page } from "./page";
import { createPage, getPage, setPageContent, setPageCover, setPageIcon, setPageTitle } from "./pageQueries";
import { pageTitleOrDefault } from "./textHelpers";

/**
 * A copy of the page as the last of its siblings, with its own copies of the
 * stored images and attachments, the source's icon and no cover. Children are
 * not copied, and the copy is made from the stored content of the source.
 */
export async function duplicatePage(id: string): Promise<Page> {
  const source = await getPage(id);
  if (source === null) throw new Error("页面不存在");
  const copy = await createPage(source.parent_id);
  await setPageTitle(copy.id, `${pageTitleOrDefault(source.title)} 副本`);

  // The file stores are loaded only when a page is duplicated.
  const { duplicatePageContentImages } = await import("../media/pageImageStore");
  const { duplicateAttachmentNodesInContent } = await import("../media/pageAttachmentStore");
  const withImages = await duplicatePageContentImages(source.id, copy.id, source.content);
  const content = await duplicateAttachmentNodesInContent(copy.id, withImages);

  await setPageContent(copy.id, content);
  await setPageIcon(copy.id, source.icon);
  await setPageCover(copy.id, null);
  const stored = await getPage(copy.id);
  if (stored === null) throw new Error("复制失败");
  return stored;
}
