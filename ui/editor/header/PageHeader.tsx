import { useEffect, useRef, useState } from "react";
import { formatEditedAgo, pageIconOrDefault } from "../../store";
import { useEditingLocked } from "../page/editingLock";
import { PageIconPicker } from "./PageIconPicker";
import { PageToolbar } from "./PageToolbar";

export interface PageHeaderProps {
  /** The open page's icon (null for the default) and when it was last edited. */
  icon: string | null;
  updatedAt: number;
  /** The title input's text, shown as typed. */
  title: string;
  onTitleChange: (text: string) => void;
  /** A page just made: its title takes the focus with its text selected, so that typing replaces it. */
  focusTitle: boolean;
  onTitleFocused: () => void;
  canGoBack: boolean;
  onGoBack: () => void;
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
  // A title typed while a restore or an import runs could rename the page it writes.
  const locked = useEditingLocked();
  const openIconPicker = () => setIconPickerOpen(true);
  const titleInput = useRef<HTMLInputElement>(null);
  const { focusTitle, onTitleFocused } = props;
  useEffect(() => {
    if (!focusTitle || titleInput.current === null) return;
    titleInput.current.focus();
    titleInput.current.select();
    onTitleFocused();
  }, [focusTitle, onTitleFocused]);
  return (
    <>
      <div className="page-meta-row">
        <div className="page-meta-start">
          <button
            type="button"
            className="ghost-btn page-back-btn"
            title="返回上一步"
            disabled={!props.canGoBack}
            onClick={props.onGoBack}
          >
            ← 返回
          </button>
          <span className="page-meta">{formatEditedAgo(props.updatedAt)}</span>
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
          {pageIconOrDefault(props.icon)}
        </button>
        <input
          ref={titleInput}
          className="page-title-input"
          value={props.title}
          placeholder="无标题"
          readOnly={locked}
          onChange={(event) => props.onTitleChange(event.target.value)}
        />
      </div>
      <PageIconPicker
        open={iconPickerOpen}
        current={props.icon}
        onSelect={props.onSetIcon}
        onClose={() => setIconPickerOpen(false)}
      />
    </>
  );
}
