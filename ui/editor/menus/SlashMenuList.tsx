import { useImperativeHandle, useRef, useState, type ReactNode, type Ref } from "react";

/** What a floating list lends the editor while it is shown: the keys it uses. */
export interface MenuListHandle {
  /** True when the list used the key, so the editor must not. */
  onKeyDown: (event: KeyboardEvent) => boolean;
}

export interface SlashMenuListProps<T> {
  items: readonly T[];
  onChoose: (item: T) => void;
  title: string;
  emptyText: string;
  itemKey: (item: T) => string;
  renderItem: (item: T) => ReactNode;
  ref?: Ref<MenuListHandle>;
}

/**
 * The look and keys shared by the insert-block menu and the page-link
 * suggestion: a titled list with one highlighted row that the arrows move
 * round and Enter chooses. The highlight goes back to the first row whenever
 * a new list of items arrives.
 */
export function SlashMenuList<T>({ items, onChoose, title, emptyText, itemKey, renderItem, ref }: SlashMenuListProps<T>) {
  const [highlighted, setHighlightedState] = useState(0);
  const [shownItems, setShownItems] = useState(items);
  // Keys can arrive faster than renders; they read and move this copy.
  const highlightedNow = useRef(0);
  const setHighlighted = (index: number) => {
    highlightedNow.current = index;
    setHighlightedState(index);
  };
  if (shownItems !== items) {
    setShownItems(items);
    setHighlighted(0);
  }
  const current = shownItems === items ? highlighted : 0;

  useImperativeHandle(
    ref,
    () => ({
      onKeyDown(event) {
        const count = items.length;
        const from = highlightedNow.current;
        if (event.key === "ArrowUp") {
          if (count > 0) setHighlighted((from + count - 1) % count);
        } else if (event.key === "ArrowDown") {
          if (count > 0) setHighlighted((from + 1) % count);
        } else if (event.key === "Enter") {
          const item = items[from];
          if (item !== undefined) onChoose(item);
        } else {
          return false;
        }
        return true;
      },
    }),
    [items, onChoose],
  );

  // A press inside the list must not take the focus from the editor.
  const keepEditorFocus = (event: { preventDefault(): void }) => event.preventDefault();

  if (items.length === 0) {
    return (
      <div className="slash-menu" onMouseDown={keepEditorFocus}>
        <div className="slash-menu-empty">{emptyText}</div>
      </div>
    );
  }
  return (
    <div className="slash-menu" role="listbox" onMouseDown={keepEditorFocus}>
      <div className="slash-menu-title">{title}</div>
      {items.map((item, index) => (
        <button
          key={itemKey(item)}
          type="button"
          role="option"
          aria-selected={index === current}
          className={index === current ? "slash-menu-item active" : "slash-menu-item"}
          onMouseEnter={() => setHighlighted(index)}
          onClick={() => onChoose(item)}
        >
          {renderItem(item)}
        </button>
      ))}
    </div>
  );
}
