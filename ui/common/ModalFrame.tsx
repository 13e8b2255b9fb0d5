import type { ReactNode } from "react";

export interface ModalFrameProps {
  /** The dialog's accessible name. */
  label: string;
  title: string;
  /** Classes of the panel besides "modal-panel". */
  panelClassName: string;
  onClose: () => void;
  children: ReactNode;
}

/** A dialog over the window: a click beside the panel closes it, a click inside does not. */
export function ModalFrame({ label, title, panelClassName, onClose, children }: ModalFrameProps) {
  return (
    <div className="modal-overlay" role="presentation" onClick={onClose}>
      <div
        className={`modal-panel ${panelClassName}`}
        role="dialog"
        aria-label={label}
        onClick={(event) => event.stopPropagation()}
      >
        <h3 className="modal-title">{title}</h3>
        {children}
      </div>
    </div>
  );
}
