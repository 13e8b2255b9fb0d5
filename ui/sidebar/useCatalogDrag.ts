// The catalogue's pointer sorting. A press becomes a drag only after the
// pointer has travelled the threshold, so a short press is a click. While
// dragging, the ghost follows the pointer by a direct style change and the
// catalogue re-renders only when the insertion index changes; the press
// itself is kept outside the render state for that reason.
import { useEffect, useLayoutEffect, useRef, useState, type PointerEvent, type RefObject } from "react";
import type { PageNode } from "../store";
import { catalogDragThreshold, dropIndexAtPoint, moveListItem } from "./catalogOrder";

interface Press {
  pointerId: number;
  pressX: number;
  pressY: number;
  lastX: number;
  lastY: number;
  grabX: number;
  grabY: number;
  fromIndex: number;
  dropIndex: number;
  started: boolean;
  items: readonly PageNode[];
}

export interface CatalogDragOptions {
  /** The cards of the level shown, in stored order. */
  levelItems: readonly PageNode[];
  onReorder: (pageIds: string[]) => void;
  /** A press began on a card. */
  onPress: () => void;
  /** A press ended without becoming a drag. */
  onClick: (node: PageNode) => void;
}

export interface CardPointerHandlers {
  onPointerDown: (event: PointerEvent<HTMLDivElement>) => void;
  onPointerMove: (event: PointerEvent<HTMLDivElement>) => void;
  onPointerUp: (event: PointerEvent<HTMLDivElement>) => void;
  onPointerCancel: (event: PointerEvent<HTMLDivElement>) => void;
}

export interface CatalogDrag {
  /** The cards in the order shown: the preview of a drag, else the level's own. */
  shownItems: readonly PageNode[];
  pressedId: string | null;
  /** True once the press has become a drag. */
  sorting: boolean;
  /** Where the dragged card would go, or null without a drag. */
  dropIndex: number | null;
  /** The card being dragged, drawn again as the ghost. */
  draggedNode: PageNode | null;
  /** True when dropping now would change the order. */
  realMove: boolean;
  ghostSize: { width: number; height: number };
  gridRef: RefObject<HTMLDivElement | null>;
  ghostRef: RefObject<HTMLDivElement | null>;
  cardHandlers: (node: PageNode, index: number) => CardPointerHandlers;
}

export function useCatalogDrag({ levelItems, onReorder, onPress, onClick }: CatalogDragOptions): CatalogDrag {
  const [pressedId, setPressedId] = useState<string | null>(null);
  const [sorting, setSorting] = useState(false);
  const [dropIndex, setDropIndex] = useState<number | null>(null);
  const [previewOrder, setPreviewOrder] = useState<readonly PageNode[] | null>(null);
  const [ghostSize, setGhostSize] = useState({ width: 0, height: 0 });
  const press = useRef<Press | null>(null);
  const gridRef = useRef<HTMLDivElement>(null);
  const ghostRef = useRef<HTMLDivElement>(null);

  const shownItems = previewOrder ?? levelItems;
  const draggedIndex = shownItems.findIndex((node) => node.id === pressedId);
  const draggedNode = shownItems[draggedIndex] ?? null;
  const realMove = dropIndex !== null && dropIndex !== draggedIndex && dropIndex !== draggedIndex + 1;

  // A reload or a change of level shows the level's own order again, which
  // after a committed reorder is the stored one.
  useEffect(() => {
    if (!press.current?.started) setPreviewOrder(null);
  }, [levelItems]);

  function placeGhost(x: number, y: number, grab: Press) {
    if (ghostRef.current !== null)
      ghostRef.current.style.transform = `translate(${x - grab.grabX}px, ${y - grab.grabY}px)`;
  }

  useLayoutEffect(() => {
    const held = press.current;
    if (sorting && held !== null) placeGhost(held.lastX, held.lastY, held);
  }, [sorting]);

  function handlePointerDown(event: PointerEvent<HTMLDivElement>, node: PageNode, index: number) {
    if (event.button !== 0) return;
    if (event.target instanceof Element && event.target.closest(".root-catalog-choice") !== null) return;
    // A press may become a drag: the web view must not start a text
    // selection from it, which the moving pointer would then spread over
    // the cards and the page behind them. That also keeps the focus where
    // it was, so the card takes it as a click would give it.
    event.preventDefault();
    const card = event.currentTarget;
    card.focus({ preventScroll: true });
    card.setPointerCapture(event.pointerId);
    const box = card.getBoundingClientRect();
    press.current = {
      pointerId: event.pointerId,
      pressX: event.clientX,
      pressY: event.clientY,
      lastX: event.clientX,
      lastY: event.clientY,
      grabX: event.clientX - box.left,
      grabY: event.clientY - box.top,
      fromIndex: index,
      dropIndex: index,
      started: false,
      items: [...shownItems],
    };
    onPress();
    setPreviewOrder(press.current.items);
    setGhostSize({ width: box.width, height: box.height });
    setPressedId(node.id);
    setSorting(false);
    setDropIndex(index);
  }

  function handlePointerMove(event: PointerEvent<HTMLDivElement>) {
    const held = press.current;
    if (held === null || event.pointerId !== held.pointerId) return;
    const { clientX: x, clientY: y } = event;
    held.lastX = x;
    held.lastY = y;
    if (!held.started) {
      if (Math.hypot(x - held.pressX, y - held.pressY) < catalogDragThreshold) return;
      held.started = true;
      setSorting(true);
    }
    placeGhost(x, y, held);
    const index = dropIndexAtPoint(gridRef.current, x, y);
    if (index !== null && index !== held.dropIndex) {
      held.dropIndex = index;
      setDropIndex(index);
    }
  }

  function finishCardDrag(commit: boolean) {
    const held = press.current;
    let committed = false;
    if (commit && held?.started) {
      const order = moveListItem(held.items, held.fromIndex, held.dropIndex);
      if (order !== held.items) {
        setPreviewOrder(order);
        onReorder(order.map((node) => node.id));
        committed = true;
      }
    }
    if (!committed) setPreviewOrder(null);
    press.current = null;
    setPressedId(null);
    setSorting(false);
    setDropIndex(null);
  }

  function handlePointerUp(event: PointerEvent<HTMLDivElement>, node: PageNode) {
    const held = press.current;
    if (held === null || event.pointerId !== held.pointerId) return;
    try {
      event.currentTarget.releasePointerCapture(event.pointerId);
    } catch {
      // The press ends the same way without the capture.
    }
    const dragged = held.started;
    finishCardDrag(dragged);
    if (!dragged) onClick(node);
  }

  function handlePointerCancel(event: PointerEvent<HTMLDivElement>) {
    if (press.current !== null && event.pointerId === press.current.pointerId) finishCardDrag(false);
  }

  const cardHandlers = (node: PageNode, index: number): CardPointerHandlers => ({
    onPointerDown: (event) => handlePointerDown(event, node, index),
    onPointerMove: handlePointerMove,
    onPointerUp: (event) => handlePointerUp(event, node),
    onPointerCancel: handlePointerCancel,
  });

  return { shownItems, pressedId, sorting, dropIndex, draggedNode, realMove, ghostSize, gridRef, ghostRef, cardHandlers };
}
