import type { Ref } from "react";
import type { InsertBlockItem } from "./insertBlockItems";
import { SlashMenuList, type MenuListHandle } from "./SlashMenuList";

export function InsertBlockList({
  items,
  command,
  ref,
}: {
  items: readonly InsertBlockItem[];
  command: (item: InsertBlockItem) => void;
  ref?: Ref<MenuListHandle>;
}) {
  return (
    <SlashMenuList
      ref={ref}
      items={items}
      onChoose={command}
      title="插入块"
      emptyText="无匹配块类型"
      itemKey={(item) => item.title}
      renderItem={(item) => (
        <>
          <span className="slash-menu-icon">{item.icon}</span>
          <span className="slash-menu-text">
            <span className="slash-menu-label">{item.title}</span>
            <span className="slash-menu-sub">{item.subtitle}</span>
          </span>
        </>
      )}
    />
  );
}
