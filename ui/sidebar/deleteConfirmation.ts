import { pageTitleOrDefault, type Page } from "../store";

/** How many pages of the list have the page among their ancestors; a parent cycle or a missing parent ends a walk. */
export function countDescendants(pages: readonly Page[], pageId: string): number {
  const parentOf = new Map(pages.map((page) => [page.id, page.parent_id]));
  let count = 0;
  for (const page of pages) {
    const visited = new Set([page.id]);
    for (let id = page.parent_id; id !== null && !visited.has(id); id = parentOf.get(id) ?? null) {
      if (id === pageId) {
        count += 1;
        break;
      }
      visited.add(id);
    }
  }
  return count;
}

/** The question asked before a page and its subtree are deleted. */
export function deleteConfirmationMessage(pages: readonly Page[], pageId: string): string {
  const title = pageTitleOrDefault(pages.find((page) => page.id === pageId)?.title ?? "");
  const count = countDescendants(pages, pageId);
  const lines = [`确定删除「${title}」？`];
  if (count > 0) lines.push(`其下 ${count} 个子页面将一并删除。`);
  lines.push("此操作不可撤销。");
  return lines.join("\n");
}
