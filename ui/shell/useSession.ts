// Whether the session is admitted: read once from the session store, then
// turned true by a successful login (never back within a run). The rest of
// the root waits for it, so the login screen reads no page data.
import { useCallback, useState } from "react";
import { isSessionAuthenticated, setSessionAuthenticated } from "../auth/authSession";

export interface Session {
  /** The session is admitted; turns true at most once per run. */
  authed: boolean;
  completeLogin: () => void;
}

export function useSession(): Session {
  const [authed, setAuthed] = useState(isSessionAuthenticated);
  const completeLogin = useCallback(() => {
    setSessionAuthenticated(true);
    setAuthed(true);
  }, []);
  return { authed, completeLogin };
}
