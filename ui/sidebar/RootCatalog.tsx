// The catalogue: one level of the page tree as cards, sorted by dragging a
// card with the pointer. A press becomes a drag only after the pointer has
// travelled the threshold, so a short press is a click that opens the card's
// chooser. While dragging, the ghost follows the pointer by a direct style
// change and the component re-renders only when the insertion index changes;
// the press itself is kept outside the render state for that reason.
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import { formatEditedAgo, pageIconOrDefault, untitledTitle, type PageNode } from "../store";
import { catalogDragThreshold, dropIndexAtPoint, findTreeNode, moveListItem } from "./catalogOrder";

export interface RootCatalogProps {
  roots: readonly PageNode[];
  activeId: string | null;
  onSelect: (pageId: string) => void;
  onClose: () => void;
  onReorder: (pageIds: string[]) => void;
  onAddChild: (pageId: string) => void;
}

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

function cardTitle(node: PageNode): string {
  return node.title.trim() || untitledTitle;
}

/** Icon, title and meta line: the face of a card, and of the ghost that stands for it. */
function CardFace({ node }: { node: PageNode }) {
  const children = node.children.length;
  return (
    <>
      <span className="root-catalog-icon">{pageIconOrDefault(node.icon)}</span>
      <span className="root-catalog-card-title">{cardTitle(node)}</span>
      <span className="root-catalog-meta">
        {formatEditedAgo(node.updated_at)}
        {children > 0 && ` · ${children} 个子页面`}
      </span>
    </>
  );
}

export function RootCatalog({ roots, activeId, onSelect, onClose, onReorder, onAddChild }: RootCatalogProps) {
  const [drilledId, setDrilledId] = useState<string | null>(null);
  const [chooserId, setChooserId] = useState<string | null>(null);
  const [pressedId, setPressedId] = useState<string | null>(null);
  const [sorting, setSorting] = useState(false);
  const [dropIndex, setDropIndex] = useState<number | null>(null);
  const [previewOrder, setPreviewOrder] = useState<readonly PageNode[] | null>(null);
  const [ghostSize, setGhostSize] = useState({ width: 0, height: 0 });
  const press = useRef<Press | null>(null);
  const gridRef = useRef<HTMLDivElement>(null);
  const ghostRef = useRef<HTMLDivElement>(null);

  const drilledNode = findTreeNode(roots, drilledId);
  const levelItems = drilledNode?.children ?? roots;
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

  function toggleChooser(id: string) {
    setChooserId((open) => (open === id ? null : id));
  }

  function showTopLevel() {
    setDrilledId(null);
    setChooserId(null);
  }

  function handlePointerDown(event: PointerEvent<HTMLDivElement>, node: PageNode, index: number) {
    if (event.button !== 0) return;
    if (event.target instanceof Element && event.target.closest(".root-catalog-choice") !== null) return;
    const card = event.currentTarget;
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
    setChooserId(null);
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
    if (!dragged) toggleChooser(node.id);
  }

  function handlePointerCancel(event: PointerEvent<HTMLDivElement>) {
    if (press.current !== null && event.pointerId === press.current.pointerId) finishCardDrag(false);
  }

  function handleCardKeyDown(event: KeyboardEvent<HTMLDivElement>, node: PageNode) {
    if (event.key !== "Enter" && event.key !== " ") return;
    event.preventDefault();
    toggleChooser(node.id);
  }

  const title = drilledNode === null ? "总目录" : cardTitle(drilledNode);

  return (
    <div className="root-catalog">
      <header className="root-catalog-header">
        <div>
          <h2 className="root-catalog-title">{title}</h2>
          <p className="root-catalog-desc">
            {drilledNode === null ? (
              `全部一级页面（共 ${roots.length} 个）· 拖到卡片中间放置`
            ) : (
              <>
                <button type="button" className="root-catalog-breadcrumb" onClick={showTopLevel}>
                  总目录
                </button>
                <span className="root-catalog-breadcrumb-sep"> / </span>
                <span>{`子页面（共 ${shownItems.length} 个）· 拖到卡片中间放置`}</span>
              </>
            )}
          </p>
        </div>
        <div className="root-catalog-header-actions">
          {drilledNode !== null && (
            <button type="button" className="ghost-btn" onClick={showTopLevel}>
              返回上级
            </button>
          )}
          <button type="button" className="ghost-btn" onClick={() => onClose()}>
            返回编辑
          </button>
        </div>
      </header>
      {shownItems.length === 0 ? (
        <div className="root-catalog-empty-block">
          <p className="root-catalog-empty">此目录下暂无子页面。</p>
          {drilledNode !== null && (
            <button type="button" className="ghost-btn" onClick={() => onAddChild(drilledNode.id)}>
              + 新建子笔记
            </button>
          )}
        </div>
      ) : (
        <div ref={gridRef} className={`root-catalog-grid${sorting ? " is-sorting" : ""}`}>
          {shownItems.map((node, index) => {
            const classes = ["root-catalog-card-wrap"];
            if (node.id === activeId) classes.push("active");
            if (sorting && node.id === pressedId) classes.push("dragging");
            if (sorting && realMove && dropIndex === index) classes.push("drop-before");
            if (sorting && realMove && dropIndex === shownItems.length && index === shownItems.length - 1)
              classes.push("drop-after");
            const children = node.children.length;
            return (
              <div key={node.id} data-catalog-index={index} className={classes.join(" ")}>
                <div
                  className="root-catalog-card"
                  role="button"
                  tabIndex={0}
                  onPointerDown={(event) => handlePointerDown(event, node, index)}
                  onPointerMove={handlePointerMove}
                  onPointerUp={(event) => handlePointerUp(event, node)}
                  onPointerCancel={handlePointerCancel}
                  onKeyDown={(event) => handleCardKeyDown(event, node)}
                >
                  <span className="root-catalog-drag-hint" aria-hidden="true">
                    ⋮⋮
                  </span>
                  <button
                    type="button"
                    className="root-catalog-add-child"
                    title="新建子笔记"
                    onPointerDown={(event) => event.stopPropagation()}
                    onClick={(event) => {
                      event.stopPropagation();
                      onAddChild(node.id);
                    }}
                  >
                    +
                  </button>
                  <CardFace node={node} />
                </div>
                {chooserId === node.id && (
                  <div className="root-catalog-choice" role="group" aria-label={`${cardTitle(node)} 操作`}>
                    <button
                      type="button"
                      className="root-catalog-choice-btn primary"
                      onClick={() => {
                        setChooserId(null);
                        onSelect(node.id);
                      }}
                    >
                      查看当前页
                    </button>
                    <button
                      type="button"
                      className="root-catalog-choice-btn"
                      onClick={() => {
                        setChooserId(null);
                        onAddChild(node.id);
                      }}
                    >
                      新建子笔记
                    </button>
                    {children > 0 && (
                      <button
                        type="button"
                        className="root-catalog-choice-btn"
                        onClick={() => {
                          setChooserId(null);
                          setDrilledId(node.id);
                        }}
                      >
                        {`进入子菜单（${children}）`}
                      </button>
                    )}
                  </div>
                )}
              </div>
            );
          })}
        </div>
      )}
      {sorting && draggedNode !== null && (
        <div
          ref={ghostRef}
          className="root-catalog-drag-ghost"
          aria-hidden="true"
          style={{ width: ghostSize.width, height: ghostSize.height }}
        >
          <CardFace node={draggedNode} />
        </div>
      )}
    </div>
  );
}
