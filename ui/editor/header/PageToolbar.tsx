export interface PageToolbarProps {
  onEditIcon: () => void;
  onDuplicate: () => void;
  onExportMarkdown: () => void;
  onImportMarkdown: () => void;
}

export function PageToolbar({ onEditIcon, onDuplicate, onExportMarkdown, onImportMarkdown }: PageToolbarProps) {
  return (
    <div className="page-toolbar">
      <button type="button" className="ghost-btn" onClick={onEditIcon}>
        图标
      </button>
      <button type="button" className="ghost-btn" onClick={onDuplicate}>
        复制页面
      </button>
      <button type="button" className="ghost-btn" onClick={onExportMarkdown}>
        导出 Markdown
      </button>
      <button type="button" className="ghost-btn" onClick={onImportMarkdown}>
        导入 Markdown
      </button>
    </div>
  );
}
