export { collectParentIds } from "./collapsedIds";
export { RootCatalog, type RootCatalogProps } from "./RootCatalog";
export { Sidebar, type SidebarProps, type SidebarTools } from "./Sidebar";
export { usePageSearch, type PageSearch } from "./usePageSearch";
export {
  usePageTreeActions,
  type PageTreeActions,
  type PageTreeHandlers,
  type PageTreeRoot,
} from "./usePageTreeActions";
