export { EditorErrorBoundary } from "./page/EditorErrorBoundary";
export { editorBridge } from "./page/editorBridge";
export { outlineBridge } from "./page/outlineBridge";
export { PageEditor, type PageEditorProps } from "./page/PageEditor";
export { pageLinkBridge } from "./page/pageLinkBridge";
export { parseEditorContent } from "./page/parseEditorContent";
export { PageHeader, type PageHeaderProps } from "./header/PageHeader";
export { PageIconPicker, type PageIconPickerProps } from "./header/PageIconPicker";
export { pageIconPalette } from "./header/pageIconPalette";
export { PageToolbar, type PageToolbarProps } from "./header/PageToolbar";
export { PageLink } from "./links/PageLink";
export {
  filterLinkablePages,
  findPageLinkMatch,
  isPageLinkSuggestionActive,
  pageLinkSuggestion,
  pageLinkSuggestionKey,
} from "./links/pageLinkSuggestion";
export { PageLinkSuggestionList } from "./links/PageLinkSuggestionList";
export { insertToggleBlock, runAfterDeletingRange } from "./menus/blockCommands";
export { FormattingBubbleMenu } from "./menus/FormattingBubbleMenu";
export { filterInsertBlockItems, insertBlockItems, type InsertBlockItem } from "./menus/insertBlockItems";
export { InsertBlockList } from "./menus/InsertBlockList";
export { InsertBlockMenu } from "./menus/InsertBlockMenu";
export { insertMenuPosition } from "./menus/insertMenuPosition";
export { canInsertBlockHere, findSlashCommand, type SlashCommandMatch } from "./menus/slashCommand";
export { collectPageLinkTargets, findBacklinks, type Backlink } from "./outline/backlinks";
export { BacklinksPanel } from "./outline/BacklinksPanel";
export { extractOutline, outlineHeadingText, type OutlineItem } from "./outline/extractOutline";
export { OutlinePanel } from "./outline/OutlinePanel";
export * from "./schema";
