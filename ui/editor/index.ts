export { PageHeader, type PageHeaderProps } from "./header/PageHeader";
export { PageIconPicker, type PageIconPickerProps } from "./header/PageIconPicker";
export { pageIconPalette } from "./header/pageIconPalette";
export { PageToolbar, type PageToolbarProps } from "./header/PageToolbar";
export { collectPageLinkTargets, findBacklinks, type Backlink } from "./outline/backlinks";
export { BacklinksPanel } from "./outline/BacklinksPanel";
export { extractOutline, outlineHeadingText, type OutlineItem } from "./outline/extractOutline";
export { OutlinePanel } from "./outline/OutlinePanel";
