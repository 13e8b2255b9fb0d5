// The state of a page drag in the tree, shared by every row and the sidebar's
// drop zones. There is one drag at a time, and its feedback is classes set
// on elements directly, so a drag never re-renders the tree: the rules below
// read this record and the marked row is remembered here, which lets a move
// to another row touch only the two rows concerned.
import type { PageNode } from "../store";

/** The drag data type of a tree row; its data is the dragged page id. */
export const pageDragMimeType = "application/x-papyra-page";

/** What a row reports while a page that has a parent is dragged. */
export interface TreeDragSession {
  parentId: string;
}

interface TreeDragState {
  draggedPageId: string | null;
  draggedParentId: string | null;
  draggedDescendantIds: Set<string>;
  dropTargetRow: HTMLElement | null;
}

const treeDragState: TreeDragState = {
  draggedPageId: null,
  draggedParentId: null,
  draggedDescendantIds: new Set(),
  dropTargetRow: null,
};

const dropTargetClass = "is-drop-target";

/** Each child's id, then that child's descendants, recursively. */
export function collectDescendantIds(node: PageNode, into: Set<string> = new Set()): Set<string> {
  for (const child of node.children) {
    into.add(child.id);
    collectDescendantIds(child, into);
  }
  return into;
}

export function beginTreeDrag(node: PageNode): void {
  treeDragState.draggedPageId = node.id;
  treeDragState.draggedParentId = node.parent_id;
  treeDragState.draggedDescendantIds = collectDescendantIds(node);
}

export function endTreeDrag(): void {
  treeDragState.draggedPageId = null;
  treeDragState.draggedParentId = null;
  treeDragState.draggedDescendantIds = new Set();
}

export function getDraggedPageId(): string | null {
  return treeDragState.draggedPageId;
}

export function isDraggingTopLevelPage(): boolean {
  return treeDragState.draggedPageId !== null && treeDragState.draggedParentId === null;
}

/** The dragged id from the drag data, else from the shared state, else the empty text. */
export function readDraggedPageId(dataTransfer: DataTransfer | null): string {
  return dataTransfer?.getData(pageDragMimeType) || treeDragState.draggedPageId || "";
}

/** A page accepts the dragged one unless it is that page, its current parent or one of its descendants. */
export function canDropOnRow(targetId: string): boolean {
  const { draggedPageId, draggedParentId, draggedDescendantIds } = treeDragState;
  return (
    draggedPageId !== null &&
    targetId !== draggedPageId &&
    targetId !== draggedParentId &&
    !draggedDescendantIds.has(targetId)
  );
}

/** Only a page that has a parent can become a top-level page. */
export function canDropToTopLevel(): boolean {
  return treeDragState.draggedPageId !== null && !isDraggingTopLevelPage();
}

// Pixels at either side of the tree element where its own area takes no drop.
const treeEdgeMargin = 10;

/** A drop on the tree element outside every row, away from its side edges. */
export function canDropOnTreeBlank(event: { target: EventTarget | null; clientX: number }, tree: Element): boolean {
  if (!canDropToTopLevel()) return false;
  const { target } = event;
  if (!(target instanceof Element) || target.closest(".page-tree-row") !== null) return false;
  if (target !== tree) return true;
  const box = tree.getBoundingClientRect();
  return event.clientX >= box.left + treeEdgeMargin && event.clientX <= box.right - treeEdgeMargin;
}

/** Marks the row as the drop target, unmarking the one marked before. */
export function markRowDropTarget(row: HTMLElement): void {
  if (treeDragState.dropTargetRow !== row) {
    treeDragState.dropTargetRow?.classList.remove(dropTargetClass);
    treeDragState.dropTargetRow = row;
  }
  row.classList.add(dropTargetClass);
}

export function isRowDropTarget(row: HTMLElement): boolean {
  return treeDragState.dropTargetRow === row;
}

export function clearRowDropTarget(): void {
  treeDragState.dropTargetRow?.classList.remove(dropTargetClass);
  treeDragState.dropTargetRow = null;
}

/** Whether a drag leaving an element enters one of its own descendants (or itself). */
export function entersInside(element: Element, entered: EventTarget | null): boolean {
  return entered instanceof Node && element.contains(entered);
}
