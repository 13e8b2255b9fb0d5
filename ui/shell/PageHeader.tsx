import { formatEditedAgo, pageIconOrDefault, type Page } from "../store";

export interface PageHeaderProps {
  page: Page;
  /** The title as typed, which may be ahead of the saved one. */
  titleText: string;
  canGoBack: boolean;
  onBack: () => void;
  onTitleChange: (text: string) => void;
}

/** Above the page: the Back button, when it was last edited, its icon and its title. */
export function PageHeader({ page, titleText, canGoBack, onBack, onTitleChange }: PageHeaderProps) {
  return (
    <div className="page-body-inner">
      <div className="page-meta-row">
        <div className="page-meta-start">
          <button
            type="button"
            className="ghost-btn page-back-btn"
            title="返回上一步"
            disabled={!canGoBack}
            onClick={onBack}
          >
            ← 返回
          </button>
          <span className="page-meta">{formatEditedAgo(page.updated_at)}</span>
        </div>
      </div>
      <div className="page-title-row">
        <button type="button" className="page-icon-btn" title="更换图标">
          {pageIconOrDefault(page.icon)}
        </button>
        <input
          className="page-title-input"
          value={titleText}
          placeholder="无标题"
          onChange={(event) => onTitleChange(event.target.value)}
        />
      </div>
    </div>
  );
}
