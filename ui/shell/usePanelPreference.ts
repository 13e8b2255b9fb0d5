import { useState } from "react";

/** A panel's shown state, read from its stored preference once and stored again on every toggle. */
export function usePanelPreference(read: () => boolean, write: (open: boolean) => void): [boolean, () => void] {
  const [open, setOpen] = useState(read);
  const toggle = () => {
    const next = !open;
    write(next);
    setOpen(next);
  };
  return [open, toggle];
}
