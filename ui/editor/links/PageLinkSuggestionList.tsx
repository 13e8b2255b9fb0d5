import type { Ref } from "react";
import type { PageRef } from "../../store";
import { SlashMenuList, type MenuListHandle } from "../menus/SlashMenuList";

export interface PageLinkSuggestionListProps {
  items: readonly PageRef[];
  command: (page: PageRef) => void;
  ref?: Ref<MenuListHandle>;
}

export function PageLinkSuggestionList({ items, command, ref }: PageLinkSuggestionListProps) {
  return (
    <SlashMenuList
      ref={ref}
      items={items}
      onChoose={command}
      title="链接到页面"
      emptyText="没有可链接的页面"
      itemKey={(page) => page.id}
      renderItem={(page) => (
        <>
          <span className="slash-menu-icon">🔗</span>
          <span className="slash-menu-text">
            <span className="slash-menu-label">{page.title}</span>
          </span>
        </>
      )}
    />
  );
}
