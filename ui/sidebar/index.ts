export { collectParentIds } from "./collapsedIds";
export { RootCatalog, type RootCatalogProps } from "./RootCatalog";
export { Sidebar, type SidebarProps } from "./Sidebar";
export { usePageSearch, type PageSearch } from "./usePageSearch";
export { usePageTreeActions, type PageTreeActions, type PageTreeRoot } from "./usePageTreeActions";
