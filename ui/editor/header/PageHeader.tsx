import { useState } from "react";
import { formatEditedAgo, pageIconOrDefault, type Page } from "../../store";
import { PageIconPicker } from "./PageIconPicker";
import { PageToolbar } from "./PageToolbar";

export interface PageHeaderProps {
  page: Page;
  /** The title as typed, which may be ahead of the saved one. */
  titleText: string;
  onTitleChange: (text: string) => void;
  canGoBack: boolean;
  onBack: () => void;
  onSetIcon: (icon: string | null) => void;
  onDuplicate: () => void;
  onExportMarkdown: () => void;
  onImportMarkdown: () => void;
}

/**
 * What stands above the open page's body: the Back button, when it was last
 * edited and the page's tools, then its icon and title; the icon picker opens
 * from the icon and from the toolbar's "图标".
 */
export function PageHeader(props: PageHeaderProps) {
  const [iconPickerOpen, setIconPickerOpen] = useState(false);
  const openIconPicker = () => setIconPickerOpen(true);
  return (
    <>
      <div className="page-meta-row">
        <div className="page-meta-start">
          <button
            type="button"
            className="ghost-btn page-back-btn"
            title="返回上一步"
            disabled={!props.canGoBack}
            onClick={props.onBack}
          >
            ← 返回
          </button>
          <span className="page-meta">{formatEditedAgo(props.page.updated_at)}</span>
        </div>
        <PageToolbar
          onEditIcon={openIconPicker}
          onDuplicate={props.onDuplicate}
          onExportMarkdown={props.onExportMarkdown}
          onImportMarkdown={props.onImportMarkdown}
        />
      </div>
      <div className="page-title-row">
        <button type="button" className="page-icon-btn" title="更换图标" onClick={openIconPicker}>
          {pageIconOrDefault(props.page.icon)}
        </button>
        <input
          className="page-title-input"
          value={props.titleText}
          placeholder="无标题"
          onChange={(event) => props.onTitleChange(event.target.value)}
        />
      </div>
      <PageIconPicker
        open={iconPickerOpen}
        current={props.page.icon}
        onSelect={props.onSetIcon}
        onClose={() => setIconPickerOpen(false)}
      />
    </>
  );
}
