/** One row of `pages` as the interface holds it. */
export interface Page {
  id: string;
  title: string;
  /** A page document as JSON text. */
  content: string;
  /** Null at the top level. */
  parent_id: string | null;
  /** Ascending among siblings; not kept dense. */
  sort_order: number;
  is_pinned: boolean;
  /** One emoji, or null for the default icon. */
  icon: string | null;
  /** A `PageCover` as JSON text, or null. */
  cover: string | null;
  /** Milliseconds since the epoch. */
  created_at: number;
  updated_at: number;
}

/** A page with its children in display order; built from the page list, never stored. */
export interface PageNode extends Page {
  children: PageNode[];
}

/** What links and the link suggestion need of a page. */
export interface PageRef {
  id: string;
  title: string;
  icon: string | null;
}

/** A row as the SQL service answers it: values keyed by column name. */
export type PageRow = Record<string, unknown>;
