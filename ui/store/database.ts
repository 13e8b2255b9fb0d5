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

// Selects still on their way, by statement and values. A select asked for
// while an identical one is in flight shares its answer: the host runs
// statements in the order they were sent, so without a write sent in
// between both would read the same rows. Start-up asks for the whole page
// list from several places at once, and each listing of many pages is costly.
const selectsInFlight = new Map<string, Promise<unknown[]>>();

export async function execute(query: string, values: readonly unknown[] = []): Promise<void> {
  // Selects asked for from now on are sent after this write and must see it.
  selectsInFlight.clear();
  const db = await getDb();
  await invoke<[number, number]>("plugin:sql|execute", { db, query, values });
}

/**
 * A statement whose last parameter is a long text, given as its UTF-8
 * bytes: they travel as they are over the byte channel, bound after
 * `values`, instead of escaped inside a JSON message.
 */
export async function executeWithText(query: string, values: readonly unknown[], text: Uint8Array): Promise<void> {
  selectsInFlight.clear();
  const db = await getDb();
  const headers = { db, query, values: JSON.stringify(values) };
  await invoke<[number, number]>("plugin:sql|execute", text, {
    headers: Object.fromEntries(Object.entries(headers).map(([name, value]) => [name, encodeURIComponent(value)])),
  });
}

async function sendSelect(query: string, values: readonly unknown[]): Promise<unknown[]> {
  const db = await getDb();
  return invoke<unknown[]>("plugin:sql|select", { db, query, values });
}

// Each caller that joins gets rows of its own, so one caller changing its
// rows cannot change another's. Rows are flat records of column values.
function ownRows<Row>(rows: unknown[]): Row[] {
  return rows.map((row) => ({ ...(row as object) }) as Row);
}

export function select<Row>(query: string, values: readonly unknown[] = []): Promise<Row[]> {
  const key = JSON.stringify([query, values]);
  const inFlight = selectsInFlight.get(key);
  if (inFlight !== undefined) return inFlight.then(ownRows<Row>);
  const sent = sendSelect(query, values);
  selectsInFlight.set(key, sent);
  const settled = () => {
    if (selectsInFlight.get(key) === sent) selectsInFlight.delete(key);
  };
  sent.then(settled, settled);
  // The first caller's rows are the answer itself, handed on through one more
  // step: the copies of the callers that join are taken in reactions on
  // `sent`, which run before that step lets the first caller continue.
  return sent.then((rows) => rows as Row[]);
}
