// Where a dragged catalogue card lands: insertion indexes run from 0 (before
// the first card) to the number of cards (after the last), and a card takes
// the pointer on its left half as "before me" and on its right half as
// "after me".
import type { PageNode } from "../store";

/** Pixels of pointer travel before a pressed card starts to move. */
export const catalogDragThreshold = 6;

/** The node of that id anywhere in the forest, depth first; null for a null or unknown id. */
export function findTreeNode(roots: readonly PageNode[], id: string | null): PageNode | null {
  if (id === null) return null;
  for (const node of roots) {
    if (node.id === id) return node;
    const found = findTreeNode(node.children, id);
    if (found !== null) return found;
  }
  return null;
}

/**
 * The list with the item at `from` inserted at insertion index `to`; the same
 * list when that changes nothing (an index out of range, or `to` on either
 * side of the item itself).
 */
export function moveListItem<T>(list: readonly T[], from: number, to: number): readonly T[] {
  if (from < 0 || from >= list.length || to < 0 || to > list.length || to === from || to === from + 1) return list;
  const moved = [...list];
  const [item] = moved.splice(from, 1);
  moved.splice(from < to ? to - 1 : to, 0, item as T);
  return moved;
}

function indexOf(element: Element): number | null {
  const index = Number(element.getAttribute("data-catalog-index"));
  return Number.isFinite(index) ? index : null;
}

function sideOf(element: Element, index: number, x: number): number {
  const box = element.getBoundingClientRect();
  return x < box.left + box.width / 2 ? index : index + 1;
}

function distanceToBox(element: Element, x: number, y: number): number {
  const box = element.getBoundingClientRect();
  const nearestX = Math.min(Math.max(x, box.left), box.right);
  const nearestY = Math.min(Math.max(y, box.top), box.bottom);
  return Math.hypot(x - nearestX, y - nearestY);
}

/** The insertion index for a pointer at (x, y): the card under it, else the nearest card. */
export function dropIndexAtPoint(grid: Element | null, x: number, y: number): number | null {
  const wrappers = grid === null ? [] : [...grid.querySelectorAll("[data-catalog-index]")];
  if (grid === null || wrappers.length === 0) return null;

  const hit = document.elementFromPoint(x, y)?.closest("[data-catalog-index]");
  if (hit != null && grid.contains(hit)) {
    const index = indexOf(hit);
    return index === null ? null : sideOf(hit, index, x);
  }

  let nearest: { element: Element; index: number; distance: number } | null = null;
  for (const element of wrappers) {
    const index = indexOf(element);
    if (index === null) continue;
    const distance = distanceToBox(element, x, y);
    if (nearest === null || distance < nearest.distance) nearest = { element, index, distance };
  }
  return nearest === null ? null : sideOf(nearest.element, nearest.index, x);
}
