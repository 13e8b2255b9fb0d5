// Test helpers for the page store over the real SQL service of the headless
// host: seeding rows the way a test needs them, reading the table back, and
// watching the calls the store sends.
import { invoke, type InvokeArgs, type InvokeOptions } from "../../host";
import { databaseUrl } from "../database";
import { emptyDocJson } from "../pageRecord";
import type { Page } from "../page";

export function sqlExecute(query: string, values: unknown[] = []): Promise<unknown> {
  return invoke("plugin:sql|execute", { db: databaseUrl, query, values });
}

export function sqlSelect<Row = Record<string, unknown>>(query: string, values: unknown[] = []): Promise<Row[]> {
  return invoke<Row[]>("plugin:sql|select", { db: databaseUrl, query, values });
}

/** A full page record with test defaults. */
export function page(id: string, fields: Partial<Page> = {}): Page {
  return {
    id,
    title: id,
    content: emptyDocJson,
    parent_id: null,
    sort_order: 0,
    is_pinned: false,
    icon: null,
    cover: null,
    created_at: 1000,
    updated_at: 1000,
    ...fields,
  };
}

/** Inserts rows as they stand, without the store; parents may be missing or form cycles. */
export async function seedPages(pages: readonly Page[]): Promise<void> {
  await sqlExecute("PRAGMA foreign_keys = OFF");
  for (const p of pages) {
    await sqlExecute(
      "INSERT INTO pages (id, title, content, parent_id, sort_order, is_pinned, icon, cover, created_at, updated_at) " +
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
      [
        p.id,
        p.title,
        p.content,
        p.parent_id,
        p.sort_order,
        p.is_pinned ? 1 : 0,
        p.icon,
        p.cover,
        p.created_at,
        p.updated_at,
      ],
    );
  }
  await sqlExecute("PRAGMA foreign_keys = ON");
}

export interface TableRow {
  id: string;
  parent_id: string | null;
  sort_order: number;
  updated_at: number;
}

export function tableRows(): Promise<TableRow[]> {
  return sqlSelect<TableRow>("SELECT id, parent_id, sort_order, updated_at FROM pages ORDER BY id");
}

export interface HostCall {
  cmd: string;
  args: InvokeArgs | undefined;
}

type Forward = () => Promise<unknown>;

/**
 * Records every call the page sends from now on, in order. `around`, when
 * given, runs in place of each call and decides when (and whether) it
 * reaches the host through `forward`.
 */
export function watchHostCalls(around?: (call: HostCall, forward: Forward) => Promise<unknown>): HostCall[] {
  const bridge = window.__PAPYRA__;
  if (bridge === undefined) throw new Error("no host is running");
  const original = bridge.invoke.bind(bridge);
  const calls: HostCall[] = [];
  bridge.invoke = (cmd: string, args?: InvokeArgs, options?: InvokeOptions) => {
    const call = { cmd, args };
    calls.push(call);
    const forward = () => original(cmd, args, options);
    return around === undefined ? forward() : around(call, forward);
  };
  return calls;
}

/** The SQL texts among the recorded calls. */
export function statements(calls: readonly HostCall[]): string[] {
  return calls.flatMap((call) => {
    const args = call.args as { query?: unknown } | undefined;
    return typeof args?.query === "string" ? [args.query] : [];
  });
}
