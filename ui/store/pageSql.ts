// Every statement the page store sends about `pages`, in one place so that
// the table's columns and orderings can be read and changed together.

const insertEveryColumn =
  "INSERT INTO pages (id, title, content, parent_id, sort_order, is_pinned, icon, cover, created_at, updated_at)\n";

// The pieces staged for page $1 joined in their order. An aggregate keeps the
// order of a subquery it reads: SQLite never flattens an ordered subquery into one.
const stagedText =
  "(SELECT group_concat(piece, '') FROM (SELECT piece FROM temp.staged_content WHERE page_id = $1 ORDER BY piece_order))";

export const pageSql = {
  listAll: "SELECT * FROM pages ORDER BY sort_order ASC, updated_at DESC",
  byId: "SELECT * FROM pages WHERE id = $1",
  search: "SELECT * FROM pages WHERE title LIKE $1 OR content LIKE $1 ORDER BY updated_at DESC",
  mentioning: "SELECT 1 AS found FROM pages WHERE instr(content, $1) > 0 OR instr(cover, $1) > 0 LIMIT 1",
  childIds: "SELECT id FROM pages WHERE parent_id = $1",

  topLevelOrders: "SELECT sort_order FROM pages WHERE parent_id IS NULL",
  childOrders: "SELECT sort_order FROM pages WHERE parent_id = $1",
  topLevelOrdersExcept: "SELECT sort_order FROM pages WHERE parent_id IS NULL AND id != $1",
  childOrdersExcept: "SELECT sort_order FROM pages WHERE parent_id = $1 AND id != $2",

  insertNew:
    "INSERT INTO pages (id, title, content, parent_id, sort_order, is_pinned, created_at, updated_at)\n" +
    "     VALUES ($1, $2, $3, $4, $5, 0, $6, $7)",
  insertWelcome: insertEveryColumn + "     VALUES ($1, $2, $3, NULL, 0, 0, $4, NULL, $5, $6)",
  insertRestored: insertEveryColumn + "         VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",

  // Each update stamps `updated_at`; a missing id changes no row and still succeeds.
  setTitle: "UPDATE pages SET title = $1, updated_at = $2 WHERE id = $3",
  setContent: "UPDATE pages SET content = $1, updated_at = $2 WHERE id = $3",
  setIcon: "UPDATE pages SET icon = $1, updated_at = $2 WHERE id = $3",
  setCover: "UPDATE pages SET cover = $1, updated_at = $2 WHERE id = $3",
  moveUnder: "UPDATE pages SET parent_id = $1, sort_order = $2, updated_at = $3 WHERE id = $4",
  moveToTopLevel: "UPDATE pages SET parent_id = NULL, sort_order = $1, updated_at = $2 WHERE id = $3",
  setOrder: "UPDATE pages SET sort_order = $1, updated_at = $2 WHERE id = $3",

  // A body sent in pieces waits in a table of the connection's own, which
  // goes with the connection, and reaches its page in one statement.
  createStagedContent:
    "CREATE TEMP TABLE IF NOT EXISTS staged_content (page_id TEXT NOT NULL, piece_order INTEGER NOT NULL, piece TEXT NOT NULL)",
  addStagedPiece: "INSERT INTO temp.staged_content (page_id, piece_order, piece) VALUES ($1, $2, $3)",
  stagedText: `SELECT ${stagedText} AS content`,
  setContentFromStaged:
    `UPDATE pages SET content = ${stagedText}, updated_at = $2\n` +
    "     WHERE id = $1 AND EXISTS (SELECT 1 FROM temp.staged_content WHERE page_id = $1)",
  dropStagedContent: "DELETE FROM temp.staged_content WHERE page_id = $1",

  deleteOne: "DELETE FROM pages WHERE id = $1",
  deleteAll: "DELETE FROM pages",
} as const;
