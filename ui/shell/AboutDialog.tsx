import { useEffect, useState } from "react";
import { invoke, isDesktopShell } from "../host";

export interface AboutDialogProps {
  open: boolean;
  onClose: () => void;
}

/**
 * The About dialog. It stays mounted while closed, so the version the host
 * gave last survives closing; it asks again at every opening.
 */
export function AboutDialog({ open, onClose }: AboutDialogProps) {
  const [version, setVersion] = useState("0.1.0");

  useEffect(() => {
    if (!open || !isDesktopShell()) return;
    invoke<string>("plugin:app|version").then(setVersion, () => {
      // The previous text stays; the dialog is still worth showing.
    });
  }, [open]);

  if (!open) return null;
  return (
    <div className="modal-overlay" role="presentation" onClick={onClose}>
      <div
        className="modal-panel about-panel"
        role="dialog"
        aria-label="关于我们"
        onClick={(event) => event.stopPropagation()}
      >
        <h3 className="modal-title">关于我们</h3>
        <div className="about-body">
          <p className="about-name">纸莎簿</p>
          <p>版本 {version}</p>
          <p className="about-year">© {new Date().getFullYear()} 纸莎簿</p>
        </div>
        <div className="modal-actions">
          <button type="button" className="primary-btn" onClick={onClose}>
            知道了
          </button>
        </div>
      </div>
    </div>
  );
}
