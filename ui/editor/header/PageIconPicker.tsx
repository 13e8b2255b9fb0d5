import { pageIconPalette } from "./pageIconPalette";

export interface PageIconPickerProps {
  open: boolean;
  /** The page's own icon; null for the default. */
  current: string | null;
  /** An icon of the palette, or null to go back to the default. */
  onSelect: (icon: string | null) => void;
  onClose: () => void;
}

export function PageIconPicker({ open, current, onSelect, onClose }: PageIconPickerProps) {
  if (!open) return null;
  const choose = (icon: string | null) => {
    onSelect(icon);
    onClose();
  };
  return (
    <div className="modal-overlay" role="presentation" onClick={onClose}>
      <div
        className="modal-panel icon-picker-panel"
        role="dialog"
        aria-label="选择页面图标"
        onClick={(event) => event.stopPropagation()}
      >
        <h3 className="modal-title">页面图标</h3>
        <div className="icon-picker-grid">
          {pageIconPalette.map((icon) => (
            <button
              key={icon}
              type="button"
              className={icon === current ? "icon-picker-item active" : "icon-picker-item"}
              onClick={() => choose(icon)}
            >
              {icon}
            </button>
          ))}
        </div>
        <div className="modal-actions">
          <button type="button" className="ghost-btn" onClick={() => choose(null)}>
            恢复默认
          </button>
          <button type="button" className="ghost-btn" onClick={onClose}>
            关闭
          </button>
        </div>
      </div>
    </div>
  );
}
