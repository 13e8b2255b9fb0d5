export { databaseUrl, execute, getDb, select } from "./database";
export { deletePageTree } from "./deletePageTree";
export { duplicatePage } from "./duplicatePage";
export type { Page, PageNode, PageRef, PageRow } from "./page";
export { movePageToRoot, movePageUnder, reorderPages } from "./pageMoves";
export {
  createPage,
  getPage,
  listPages,
  pagesMentionPath,
  searchPages,
  setPageContent,
  setPageCover,
  setPageIcon,
  setPageTitle,
} from "./pageQueries";
export { emptyDocJson, normalizePage, parsePageCover, type PageCover } from "./pageRecord";
export { buildPageTree } from "./pageTree";
export { pageWritesSettled, queuePageWrite } from "./pageWrites";
export { replaceAllPages } from "./replaceAllPages";
export { stageContent, type StagedContent } from "./stagedContent";
export { ensureWelcomePage, pickStartPage, setLastPageId } from "./startPages";
export {
  automaticTitle,
  formatEditedAgo,
  joinInlineText,
  pageIconOrDefault,
  pageTitleOrDefault,
  plainTextExcerpt,
  titleFromFirstHeading,
  toPageRefs,
  untitledTitle,
} from "./textHelpers";
