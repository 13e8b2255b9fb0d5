import { useCallback, useEffect, useState } from "react";
import { isDesktopShell } from "../host";
import { checkForUpdate } from "./checkForUpdate";
import type { UpdatePrompt } from "./manifest";

/**
 * The update on offer, checked for once the user is admitted. As `authed`
 * only ever turns from false to true, that is once per run of the interface.
 */
export function useUpdateCheck(authed: boolean): { updatePrompt: UpdatePrompt | null; clearUpdatePrompt: () => void } {
  const [updatePrompt, setUpdatePrompt] = useState<UpdatePrompt | null>(null);

  useEffect(() => {
    if (!authed || !isDesktopShell()) return;
    let cleanedUp = false;
    void checkForUpdate().then((prompt) => {
      if (!cleanedUp && prompt !== null) setUpdatePrompt(prompt);
    });
    return () => {
      cleanedUp = true;
    };
  }, [authed]);

  const clearUpdatePrompt = useCallback(() => setUpdatePrompt(null), []);
  return { updatePrompt, clearUpdatePrompt };
}
