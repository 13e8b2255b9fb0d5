import type { DragEvent, MouseEvent } from "react";
import { pageIconOrDefault, untitledTitle, type PageNode } from "../store";
import {
  beginTreeDrag,
  canDropOnRow,
  clearRowDropTarget,
  endTreeDrag,
  entersInside,
  getDraggedPageId,
  isRowDropTarget,
  markRowDropTarget,
  pageDragMimeType,
  readDraggedPageId,
  type TreeDragSession,
} from "./treeDragState";
import type { PageTreeHandlers } from "./usePageTreeActions";

export interface PageTreeNodeProps {
  node: PageNode;
  depth: number;
  activeId: string | null;
  collapsedIds: ReadonlySet<string>;
  onSelect: (pageId: string) => void;
  handlers: PageTreeHandlers;
  onDragSessionChange: (session: TreeDragSession | null) => void;
  onDragOverRow: () => void;
}

const topLevelRowTitle = "拖到另一个页面上，即可放进该页面";
const childRowTitle = "拖到页面上即可放入；拖到上方「全部页面」或列表空白处，可升为一级";

function stopAnd(action: () => void) {
  return (event: MouseEvent) => {
    event.stopPropagation();
    action();
  };
}

/** Whether the page is somewhere below these nodes. */
function holdsPage(nodes: readonly PageNode[], pageId: string): boolean {
  return nodes.some((child) => child.id === pageId || holdsPage(child.children, pageId));
}

/** One page of the tree with its visible children; a row is a drag source and a drop target. */
export function PageTreeNode(props: PageTreeNodeProps) {
  const { node, depth, activeId, collapsedIds, onSelect, handlers, onDragSessionChange, onDragOverRow } = props;
  const hasChildren = node.children.length > 0;
  const collapsed = collapsedIds.has(node.id);
  // A collapsed row stands for the open page when that page is hidden inside
  // it, as a child made under a collapsed parent is.
  const holdsActive = collapsed && hasChildren && activeId !== null && holdsPage(node.children, activeId);

  function handleDragStart(event: DragEvent<HTMLDivElement>) {
    const target = event.target instanceof Element ? event.target : null;
    if (target?.closest(".page-tree-actions, .tree-chevron")) {
      event.preventDefault();
      return;
    }
    beginTreeDrag(node);
    event.dataTransfer.setData(pageDragMimeType, node.id);
    event.dataTransfer.effectAllowed = "move";
    event.currentTarget.classList.add("is-dragging");
  }

  function handleDrag() {
    if (node.parent_id !== null) onDragSessionChange({ parentId: node.parent_id });
  }

  function handleDragEnd(event: DragEvent<HTMLDivElement>) {
    endTreeDrag();
    event.currentTarget.classList.remove("is-dragging");
    clearRowDropTarget();
    onDragSessionChange(null);
  }

  function handleDragOver(event: DragEvent<HTMLDivElement>) {
    if (getDraggedPageId() === null) return;
    onDragOverRow();
    event.stopPropagation();
    if (!canDropOnRow(node.id)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = "move";
    markRowDropTarget(event.currentTarget);
  }

  function handleDragLeave(event: DragEvent<HTMLDivElement>) {
    if (entersInside(event.currentTarget, event.relatedTarget)) return;
    if (isRowDropTarget(event.currentTarget)) clearRowDropTarget();
  }

  function handleDrop(event: DragEvent<HTMLDivElement>) {
    event.stopPropagation();
    const draggedId = readDraggedPageId(event.dataTransfer);
    clearRowDropTarget();
    if (draggedId === "" || !canDropOnRow(node.id)) return;
    event.preventDefault();
    void handlers.handleMoveUnder(draggedId, node.id);
  }

  function handleLabelClick() {
    if (hasChildren && collapsed) handlers.handleToggleCollapse(node.id);
    onSelect(node.id);
  }

  return (
    <div className="page-tree-branch">
      <div
        className={`page-tree-row${node.id === activeId ? " active" : ""}${holdsActive ? " holds-active" : ""} is-draggable`}
        style={{ paddingLeft: 12 + 14 * depth }}
        draggable
        title={depth === 0 ? topLevelRowTitle : childRowTitle}
        onDragStart={handleDragStart}
        onDrag={handleDrag}
        onDragEnd={handleDragEnd}
        onDragOver={handleDragOver}
        onDragLeave={handleDragLeave}
        onDrop={handleDrop}
      >
        {hasChildren ? (
          <button
            type="button"
            className="tree-chevron"
            aria-label={collapsed ? "展开" : "折叠"}
            onClick={stopAnd(() => handlers.handleToggleCollapse(node.id))}
          >
            {collapsed ? "▸" : "▾"}
          </button>
        ) : (
          <span className="tree-chevron placeholder" />
        )}
        <button type="button" className="page-tree-label" onClick={handleLabelClick}>
          <span className="page-tree-icon">{pageIconOrDefault(node.icon)}</span>
          {/* The tree shows a title as stored, spaces too; only an empty one gets the default. */}
          <span className="page-tree-title">{node.title === "" ? untitledTitle : node.title}</span>
        </button>
        <div className="page-tree-actions">
          <button
            type="button"
            className="icon-btn"
            title="子页面"
            onClick={stopAnd(() => void handlers.handleCreateChildPage(node.id))}
          >
            +
          </button>
          <button
            type="button"
            className="icon-btn danger"
            title="删除"
            onClick={stopAnd(() => void handlers.handleDeletePage(node.id))}
          >
            ×
          </button>
        </div>
      </div>
      {hasChildren &&
        !collapsed &&
        node.children.map((child) => <PageTreeNode key={child.id} {...props} node={child} depth={depth + 1} />)}
    </div>
  );
}
