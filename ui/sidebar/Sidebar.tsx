// The left column: brand, tools, search, the new-page button and the page
// list (tree or search results). The root owns everything shown here; the
// sidebar keeps only the two elements that serve as top-level drop zones, and
// marks them by class during a drag so that no drag re-renders anything.
import { useEffect, useRef, type DragEvent } from "react";
import type { PageNode } from "../store";
import { brandMarkImage } from "../common/images";
import { PageTreeNode } from "./PageTreeNode";
import { SearchResultRows } from "./SearchResultRows";
import { SidebarToolIcon, sidebarToolIcons } from "./SidebarToolIcon";
import {
  canDropOnTreeBlank,
  canDropToTopLevel,
  entersInside,
  readDraggedPageId,
  type TreeDragSession,
} from "./treeDragState";
import type { PageSearch } from "./usePageSearch";
import type { PageTreeHandlers } from "./usePageTreeActions";

/** What the toolbar buttons do. */
export interface SidebarTools {
  openRootCatalog: () => void;
  backup: () => void;
  restore: () => void;
  changePassword: () => void;
  about: () => void;
}

export interface SidebarProps {
  tree: readonly PageNode[];
  search: PageSearch;
  activeId: string | null;
  loading: boolean;
  collapsedIds: ReadonlySet<string>;
  onSelect: (pageId: string) => void;
  handlers: PageTreeHandlers;
  rootCatalogActive: boolean;
  tools: SidebarTools;
}

interface ToolButton {
  title: string;
  label: string;
  icon: keyof typeof sidebarToolIcons;
  iconTitle: string;
  action: () => void;
}

export function Sidebar(props: SidebarProps) {
  const { tree, activeId, loading, collapsedIds, handlers, tools } = props;
  const { searchQuery, setSearchQuery, searchResults } = props.search;
  const labelRef = useRef<HTMLDivElement>(null);
  const treeRef = useRef<HTMLElement>(null);
  const searchMode = searchQuery.trim() !== "";

  // A page opened anew (a new one at the end of a long tree, say) shows its
  // row, or the collapsed row that holds it, within the tree's scrolled area.
  useEffect(() => {
    treeRef.current
      ?.querySelector(".page-tree-row.active, .page-tree-row.holds-active")
      ?.scrollIntoView({ block: "nearest" });
  }, [activeId]);

  const toolButtons: ToolButton[] = [
    { title: "总目录", label: "总目录", icon: "catalog", iconTitle: "总目录", action: tools.openRootCatalog },
    { title: "备份全部笔记", label: "备份", icon: "backup", iconTitle: "备份", action: tools.backup },
    { title: "从备份还原", label: "还原", icon: "restore", iconTitle: "还原", action: tools.restore },
    { title: "修改用户名和密码", label: "修改密码", icon: "password", iconTitle: "修改密码", action: tools.changePassword },
    { title: "关于我们", label: "关于我们", icon: "about", iconTitle: "关于我们", action: tools.about },
  ];

  function clearRootDropIndicators() {
    labelRef.current?.classList.remove("is-root-drop-zone", "is-drop-target");
    treeRef.current?.classList.remove("is-root-drop-target");
  }

  function handleDragSessionChange(session: TreeDragSession | null) {
    if (session === null) clearRootDropIndicators();
    else labelRef.current?.classList.add("is-root-drop-zone");
  }

  function handleDragOverRow() {
    treeRef.current?.classList.remove("is-root-drop-target");
  }

  function dropToTopLevel(event: DragEvent) {
    event.preventDefault();
    event.stopPropagation();
    labelRef.current?.classList.remove("is-drop-target");
    treeRef.current?.classList.remove("is-root-drop-target");
    const draggedId = readDraggedPageId(event.dataTransfer);
    if (draggedId !== "") void handlers.handleMoveToRoot(draggedId);
  }

  function handleLabelDragOver(event: DragEvent<HTMLDivElement>) {
    if (!canDropToTopLevel()) return;
    event.preventDefault();
    event.stopPropagation();
    event.dataTransfer.dropEffect = "move";
    event.currentTarget.classList.add("is-drop-target");
  }

  function handleLabelDragLeave(event: DragEvent<HTMLDivElement>) {
    if (!entersInside(event.currentTarget, event.relatedTarget)) event.currentTarget.classList.remove("is-drop-target");
  }

  function handleLabelDrop(event: DragEvent<HTMLDivElement>) {
    if (canDropToTopLevel()) dropToTopLevel(event);
  }

  function handleTreeDragOver(event: DragEvent<HTMLElement>) {
    if (!canDropOnTreeBlank(event, event.currentTarget)) {
      event.currentTarget.classList.remove("is-root-drop-target");
      return;
    }
    event.preventDefault();
    event.dataTransfer.dropEffect = "move";
    event.currentTarget.classList.add("is-root-drop-target");
  }

  function handleTreeDragLeave(event: DragEvent<HTMLElement>) {
    if (!entersInside(event.currentTarget, event.relatedTarget))
      event.currentTarget.classList.remove("is-root-drop-target");
  }

  function handleTreeDrop(event: DragEvent<HTMLElement>) {
    if (canDropOnTreeBlank(event, event.currentTarget)) dropToTopLevel(event);
  }

  let list;
  if (loading && tree.length === 0 && !searchMode) {
    list = <p className="sidebar-empty">加载中…</p>;
  } else if (searchMode && searchResults.length === 0) {
    list = <p className="sidebar-empty">没有匹配的页面</p>;
  } else if (searchMode) {
    list = <SearchResultRows results={searchResults} query={searchQuery} activeId={activeId} onSelect={props.onSelect} />;
  } else if (tree.length === 0) {
    list = <p className="sidebar-empty">暂无页面，点击上方新建</p>;
  } else {
    list = tree.map((node) => (
      <PageTreeNode
        key={node.id}
        node={node}
        depth={0}
        activeId={activeId}
        collapsedIds={collapsedIds}
        onSelect={props.onSelect}
        handlers={handlers}
        onDragSessionChange={handleDragSessionChange}
        onDragOverRow={handleDragOverRow}
      />
    ));
  }

  return (
    <aside className="sidebar">
      <header className="sidebar-header">
        <div className="sidebar-brand">
          <img className="brand-mark-img" src={brandMarkImage} alt="" />
          <span className="brand-name">纸莎簿</span>
        </div>
        <div className="sidebar-toolbar" role="toolbar" aria-label="笔记管理">
          {toolButtons.map((tool) => {
            const catalog = tool.icon === "catalog";
            const pressed = catalog && props.rootCatalogActive;
            return (
              <button
                key={tool.icon}
                type="button"
                className={`sidebar-tool-btn${pressed ? " active" : ""}`}
                title={tool.title}
                aria-label={tool.label}
                aria-pressed={catalog ? pressed : undefined}
                onClick={() => tool.action()}
              >
                <SidebarToolIcon src={sidebarToolIcons[tool.icon]} label={tool.iconTitle} />
              </button>
            );
          })}
        </div>
        <input
          className="sidebar-search"
          type="search"
          placeholder="搜索页面… (Ctrl+K)"
          value={searchQuery}
          onChange={(event) => setSearchQuery(event.target.value)}
        />
        <button type="button" className="primary-btn sm" onClick={() => void handlers.handleCreateRootPage()}>
          新建页面 (Ctrl+N)
        </button>
      </header>
      <div
        ref={labelRef}
        className="sidebar-section-label"
        onDragOver={handleLabelDragOver}
        onDragLeave={handleLabelDragLeave}
        onDrop={handleLabelDrop}
      >
        <span className="section-label-normal">{searchMode ? `搜索结果 (${searchResults.length})` : "全部页面"}</span>
        <span className="section-label-drop">拖到此处，成为一级页面</span>
      </div>
      <nav
        ref={treeRef}
        className="page-tree"
        aria-busy={loading}
        onDragOver={handleTreeDragOver}
        onDragLeave={handleTreeDragLeave}
        onDrop={handleTreeDrop}
      >
        {list}
      </nav>
      <footer className="sidebar-footer">
        <span>/ 折叠块 · 搜索高亮</span>
      </footer>
    </aside>
  );
}
