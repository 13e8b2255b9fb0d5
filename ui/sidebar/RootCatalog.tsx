// The catalogue: one level of the page tree as cards, sorted by dragging a
// card with the pointer (see useCatalogDrag); a short press on a card opens
// its chooser.
import { useState, type KeyboardEvent } from "react";
import { formatEditedAgo, pageIconOrDefault, pageTitleOrDefault, type PageNode } from "../store";
import { findTreeNode } from "./catalogOrder";
import { useCatalogDrag } from "./useCatalogDrag";

export interface RootCatalogProps {
  roots: readonly PageNode[];
  activeId: string | null;
  onSelect: (pageId: string) => void;
  onClose: () => void;
  onReorder: (pageIds: string[]) => void;
  onAddChild: (pageId: string) => void;
}

/** Icon, title and meta line: the face of a card, and of the ghost that stands for it. */
function CardFace({ node }: { node: PageNode }) {
  const children = node.children.length;
  return (
    <>
      <span className="root-catalog-icon">{pageIconOrDefault(node.icon)}</span>
      <span className="root-catalog-card-title">{pageTitleOrDefault(node.title)}</span>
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

  const drilledNode = findTreeNode(roots, drilledId);
  const levelItems = drilledNode?.children ?? roots;
  const drag = useCatalogDrag({
    levelItems,
    onReorder,
    onPress: () => setChooserId(null),
    onClick: (node) => toggleChooser(node.id),
  });
  const { shownItems, pressedId, sorting, dropIndex, draggedNode, realMove } = drag;

  function toggleChooser(id: string) {
    setChooserId((open) => (open === id ? null : id));
  }

  function showTopLevel() {
    setDrilledId(null);
    setChooserId(null);
  }

  function handleCardKeyDown(event: KeyboardEvent<HTMLDivElement>, node: PageNode) {
    // Keys pressed on the card's "+" are that button's own.
    if (event.target !== event.currentTarget) return;
    if (event.key !== "Enter" && event.key !== " ") return;
    event.preventDefault();
    toggleChooser(node.id);
  }

  const title = drilledNode === null ? "总目录" : pageTitleOrDefault(drilledNode.title);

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
        <div ref={drag.gridRef} className={`root-catalog-grid${sorting ? " is-sorting" : ""}`}>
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
                  {...drag.cardHandlers(node, index)}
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
                  <div className="root-catalog-choice" role="group" aria-label={`${pageTitleOrDefault(node.title)} 操作`}>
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
          ref={drag.ghostRef}
          className="root-catalog-drag-ghost"
          aria-hidden="true"
          style={{ width: drag.ghostSize.width, height: drag.ghostSize.height }}
        >
          <CardFace node={draggedNode} />
        </div>
      )}
    </div>
  );
}
