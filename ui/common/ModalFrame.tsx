import { useRef, type ReactNode } from "react";
import { useFocusTrap } from "./useFocusTrap";

export interface ModalFrameProps {
  /** The dialog's accessible name. */
  label: string;
  title: string;
  /** Classes of the panel besides "modal-panel". */
  panelClassName: string;
  onClose: () => void;
  children: ReactNode;
}

/**
 * A dialog over the window: a click beside the panel closes it, a click
 * inside does not, and the keyboard stays inside it while it is open.
 */
export function ModalFrame({ label, title, panelClassName, onClose, children }: ModalFrameProps) {
  const panelRef = useRef<HTMLDivElement>(null);
  useFocusTrap(panelRef);
  return (
    <div className="modal-overlay" role="presentation" onClick={onClose}>
      <div
        ref={panelRef}
        className={`modal-panel ${panelClassName}`}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        onClick={(event) => event.stopPropagation()}
      >
        <h3 className="modal-title">{title}</h3>
        {children}
      </div>
    </div>
  );
}
