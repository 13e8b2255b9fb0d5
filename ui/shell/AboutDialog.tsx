import { useEffect, useState } from "react";
import { ModalFrame } from "../common/ModalFrame";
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
    <ModalFrame label="关于我们" title="关于我们" panelClassName="about-panel" onClose={onClose}>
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
    </ModalFrame>
  );
}
