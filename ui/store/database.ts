// The channel to the SQL service. Statements go as text with $1 … $n bound
// from `values`; the service's errors reach the caller unchanged.
import { invoke, isDesktopShell } from "../host";

/** The one database of the interface, opened and migrated by the host at start-up. */
export const databaseUrl = "sqlite:papyra.db";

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

export async function execute(query: string, values: readonly unknown[] = []): Promise<void> {
  const db = await getDb();
  await invoke<[number, number]>("plugin:sql|execute", { db, query, values });
}

export async function select<Row>(query: string, values: readonly unknown[] = []): Promise<Row[]> {
  const db = await getDb();
  return invoke<Row[]>("plugin:sql|select", { db, query, values });
}
