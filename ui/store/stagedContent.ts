// A page body too long to travel in one statement, sent in pieces. The page
// keeps its old body until every piece is there and `store` puts them in at
// once; pieces of a body never stored never reach the page.
import { execute, executeWithText, select } from "./database";
import { pageSql } from "./pageSql";

export interface StagedContent {
  /** Adds the next piece of the body's text, as UTF-8 of whole characters; it may be called again before this settles. */
  add(piece: Uint8Array): Promise<void>;
  /** Makes the pieces added so far the page's content, as one text. */
  store(): Promise<void>;
  /** The pieces added so far as one text; null when none were. */
  text(): Promise<string | null>;
  /** Forgets the pieces; the page keeps whatever it holds. */
  discard(): Promise<void>;
}

/** Starts a body for the page, dropping any pieces an earlier, unfinished one left. */
export async function stageContent(pageId: string): Promise<StagedContent> {
  await execute(pageSql.createStagedContent);
  await execute(pageSql.dropStagedContent, [pageId]);
  let pieces = 0;
  return {
    add(piece) {
      // Numbered as they are added: a piece may be added before the one before it is in.
      const order = pieces;
      pieces += 1;
      return executeWithText(pageSql.addStagedPiece, [pageId, order], piece);
    },
    store: () => execute(pageSql.setContentFromStaged, [pageId, Date.now()]),
    async text() {
      const [row] = await select<{ content: string | null }>(pageSql.stagedText, [pageId]);
      return row?.content ?? null;
    },
    discard: () => execute(pageSql.dropStagedContent, [pageId]),
  };
}
