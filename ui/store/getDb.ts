import { invoke, isDesktopShell } from "../host";
import { databaseUrl } from "./constants";

const desktopOnlyMessage = "SQLite 仅在桌面应用中可用";

// One load for the life of the interface: early and late callers share it,
// and a failed load keeps failing with its first error instead of retrying.
let load: Promise<string> | null = null;

/** The database handle that every statement names as `db`. */
export function getDb(): Promise<string> {
  if (!isDesktopShell()) {
    return Promise.reject(new Error(desktopOnlyMessage));
  }
  load ??= invoke<string>("plugin:sql|load", { db: databaseUrl });
  return load;
}
