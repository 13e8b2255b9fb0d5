import { invoke } from "../host";
import { getDb } from "./getDb";

// Statements go to the SQL service as text with $1 … $n bound from `values`.
// Its errors reach the caller unchanged.

export async function execute(query: string, values: readonly unknown[] = []): Promise<void> {
  const db = await getDb();
  await invoke<[number, number]>("plugin:sql|execute", { db, query, values });
}

export async function select<Row>(query: string, values: readonly unknown[] = []): Promise<Row[]> {
  const db = await getDb();
  return invoke<Row[]>("plugin:sql|select", { db, query, values });
}
