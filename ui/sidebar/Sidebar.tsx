// The left column: brand, tools, search, the new-page button and the page
// list (tree or search results). The root owns everything shown here; the
// sidebar keeps only the two elements that serve as top-level drop zones, and
// marks them by class during a drag so that no drag re-renders anything.
import { useRef, type DragEvent } from "react";
import type { Page, PageNode } from "../store";
import { brandMarkImage } from "../shell/images";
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

export interface SidebarProps {
  tree: readonly PageNode[];
  searchQuery: string;
  searchResults: readonly Page[];
  activeId: string | null;
  loading: boolean;
  collapsedIds: ReadonlySet<string>;
  onSearchChange: (text: string) => void;
  onSelect: (pageId: string) => void;
  onCreateRoot: () => void;
  onAddChild: (pageId: string) => void;
  onDelete: (pageId: string) => void;
  onMoveUnder: (draggedId: string, targetId: string) => void;
  onMoveToRoot: (draggedId: string) => void;
  onToggleCollapse: (pageId: string) => void;
  rootCatalogActive: boolean;
  onOpenRootCatalog: () => void;
  onBackup: () => void;
  onRestore: () => void;
  onChangePassword: () => void;
  onAbout: () => void;
}

interface ToolButton {
  title: string;
  label: string;
  icon: keyof typeof sidebarToolIcons;
  iconTitle: string;
  action: () => void;
}

export function Sidebar(props: SidebarProps) {
  const { tree, searchQuery, searchResults, activeId, loading, collapsedIds } = props;
  const labelRef = useRef<HTMLDivElement>(null);
  const treeRef = useRef<HTMLElement>(null);
  const searchMode = searchQuery.trim() !== "";

  const tools: ToolButton[] = [
    { title: "总目录", label: "总目录", icon: "catalog", iconTitle: "总目录", action: props.onOpenRootCatalog },
    { title: "备份全部笔记", label: "备份", icon: "backup", iconTitle: "备份", action: props.onBackup },
    { title: "从备份还原", label: "还原", icon: "restore", iconTitle: "还原", action: props.onRestore },
    { title: "修改用户名和密码", label: "修改密码", icon: "password", iconTitle: "修改密码", action: props.onChangePassword },
    { title: "关于我们", label: "关于我们", icon: "about", iconTitle: "关于我们", action: props.onAbout },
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
    if (draggedId !== "") props.onMoveToRoot(draggedId);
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
        onToggleCollapse={props.onToggleCollapse}
        onSelect={props.onSelect}
        onAddChild={props.onAddChild}
        onDelete={props.onDelete}
        onMoveUnder={props.onMoveUnder}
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
          {tools.map((tool) => {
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
          onChange={(event) => props.onSearchChange(event.target.value)}
        />
        <button type="button" className="primary-btn sm" onClick={() => props.onCreateRoot()}>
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
