import type { Page, PageNode } from "./page";

function bySortOrder(a: PageNode, b: PageNode): number {
  return a.sort_order - b.sort_order;
}

// Field by field rather than by spreading: with ten thousand pages the
// spread copy was most of the tree's cost.
function nodeOf(page: Page): PageNode {
  return {
    id: page.id,
    title: page.title,
    content: page.content,
    parent_id: page.parent_id,
    sort_order: page.sort_order,
    is_pinned: page.is_pinned,
    icon: page.icon,
    cover: page.cover,
    created_at: page.created_at,
    updated_at: page.updated_at,
    children: [],
  };
}

/**
 * The page tree of a flat page list. A page without a parent, or whose parent
 * is not in the list, is a root; pages in a parent cycle hang only from each
 * other and so appear under no root. Siblings are in ascending sort order,
 * ties in list order (the sort is stable).
 */
export function buildPageTree(pages: readonly Page[]): PageNode[] {
  const nodes = pages.map(nodeOf);
  const byId = new Map<string, PageNode>();
  for (const node of nodes) {
    if (!byId.has(node.id)) byId.set(node.id, node);
  }
  const roots: PageNode[] = [];
  for (const node of nodes) {
    const parent = node.parent_id ? byId.get(node.parent_id) : undefined;
    (parent?.children ?? roots).push(node);
  }
  // Every list is sorted on its own, not by a walk from the roots, which a
  // cycle would never let end.
  roots.sort(bySortOrder);
  for (const node of nodes) node.children.sort(bySortOrder);
  return roots;
}
