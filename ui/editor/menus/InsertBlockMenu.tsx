import type { Editor, Range } from "@tiptap/core";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { filterInsertBlockItems, type InsertBlockItem } from "./insertBlockItems";
import { InsertBlockList } from "./InsertBlockList";
import { coordsAt, insertMenuPosition, type MenuPosition } from "./insertMenuPosition";
import { onceAFrame } from "./onceAFrame";
import { canInsertBlockHere, findSlashCommand } from "./slashCommand";
import type { MenuListHandle } from "./SlashMenuList";

/** The "+" stands this far left of the start of the cursor's block. */
const triggerOffset = 30;

interface MenuState {
  range: Range | null;
  query: string;
  position: MenuPosition;
}

/** The element the editor scrolls in: the page editor's container, else the window. */
function scrollContainerOf(editor: Editor): HTMLElement | Window {
  return editor.view.dom.closest<HTMLElement>(".note-editor") ?? window;
}

/** Where the "+" goes for the block holding the cursor, or null while it is not offered. */
function triggerPosition(editor: Editor): MenuPosition | null {
  if (editor.isDestroyed || !editor.isEditable || !editor.view.hasFocus() || !canInsertBlockHere(editor)) return null;
  const start = coordsAt(editor, editor.state.selection.$from.start());
  return start === null ? null : { top: start.top, left: start.left - triggerOffset };
}

const samePlace = (a: MenuPosition | null, b: MenuPosition | null) => a === b || (a !== null && b !== null && a.top === b.top && a.left === b.left);

/**
 * The insert-block menu: opened by typing "/" in a text line or by the "+"
 * beside the block holding the cursor, it turns that block into another kind
 * or inserts a new block.
 */
export function InsertBlockMenu({ editor }: { editor: Editor }) {
  const [menu, setMenu] = useState<MenuState | null>(null);
  const [trigger, setTrigger] = useState<MenuPosition | null>(null);
  const list = useRef<MenuListHandle>(null);
  // Editor events arrive between renders; they read the menu from here.
  const menuNow = useRef<MenuState | null>(null);

  const setMenuNow = useCallback((next: MenuState | null) => {
    menuNow.current = next;
    setMenu(next);
  }, []);

  const openAt = useCallback(
    (anchor: number, range: Range | null, query: string) => {
      const position = insertMenuPosition(editor, anchor);
      if (position !== null) setMenuNow({ range, query, position });
    },
    [editor],
  );

  const close = useCallback(() => setMenuNow(null), [setMenuNow]);

  // The "+" follows the cursor's block, and "/" typed in a line opens, narrows or closes the menu.
  useEffect(() => {
    // Reading its place takes the page's layout: that waits for the next
    // frame, which lays the page out anyway, and one read serves every
    // transaction before it. The button renders again only when it moves.
    const placeTrigger = onceAFrame(() => setTrigger((shown) => {
      const next = triggerPosition(editor);
      return samePlace(shown, next) ? shown : next;
    }));
    const followTyping = () => {
      const match = findSlashCommand(editor);
      const open = menuNow.current;
      if (open !== null) {
        if (match === null) setMenuNow(null);
        else setMenuNow({ ...open, range: match.range, query: match.query });
      } else if (match !== null) {
        openAt(match.range.from, match.range, match.query);
      }
    };
    const scroller = scrollContainerOf(editor);
    placeTrigger();
    editor.on("transaction", placeTrigger);
    editor.on("focus", placeTrigger);
    editor.on("blur", placeTrigger);
    editor.on("update", followTyping);
    // The button is fixed in the window, so it moves with the text it stands by.
    scroller.addEventListener("scroll", placeTrigger, { passive: true });
    return () => {
      editor.off("transaction", placeTrigger);
      editor.off("focus", placeTrigger);
      editor.off("blur", placeTrigger);
      editor.off("update", followTyping);
      scroller.removeEventListener("scroll", placeTrigger);
      placeTrigger.cancel();
    };
  }, [editor, openAt, setMenuNow]);

  const isOpen = menu !== null;

  // While open the menu keeps to its anchor, owns the keys it uses, and closes on a press elsewhere.
  useEffect(() => {
    if (!isOpen) return;
    const place = () => {
      const open = menuNow.current;
      if (open === null) return;
      const anchor = open.range?.from ?? editor.state.selection.from;
      const position = insertMenuPosition(editor, anchor);
      if (position !== null) setMenuNow({ ...open, position });
    };
    const onKeyDown = (event: KeyboardEvent) => {
      // Keys that pick and commit an input method's candidates are the input method's.
      if (event.isComposing) return;
      if (event.key === "Escape") {
        event.preventDefault();
        close();
      } else if (list.current?.onKeyDown(event)) {
        event.preventDefault();
      }
    };
    const onPointerDown = (event: PointerEvent) => {
      const target = event.target instanceof Element ? event.target : null;
      if (target?.closest(".slash-menu") || target?.closest(".block-insert-trigger")) return;
      close();
    };
    const scroller = scrollContainerOf(editor);
    scroller.addEventListener("scroll", place, { passive: true });
    window.addEventListener("resize", place);
    editor.on("selectionUpdate", place);
    window.addEventListener("keydown", onKeyDown, true);
    window.addEventListener("pointerdown", onPointerDown, true);
    return () => {
      scroller.removeEventListener("scroll", place);
      window.removeEventListener("resize", place);
      editor.off("selectionUpdate", place);
      window.removeEventListener("keydown", onKeyDown, true);
      window.removeEventListener("pointerdown", onPointerDown, true);
    };
  }, [isOpen, editor, close, setMenuNow]);

  const runItem = useCallback(
    (item: InsertBlockItem) => {
      const range = menuNow.current?.range;
      if (range != null) item.command({ editor, range });
      close();
    },
    [editor, close],
  );

  const toggleFromTrigger = () => {
    if (menuNow.current !== null) {
      close();
      return;
    }
    const { from, $from } = editor.state.selection;
    openAt($from.start(), { from, to: from }, "");
  };

  const query = menu?.query ?? "";
  const items = useMemo(() => filterInsertBlockItems(query), [query]);

  return (
    <>
      {trigger !== null && (
        <button
          type="button"
          className={isOpen ? "block-insert-trigger active" : "block-insert-trigger"}
          title="插入块"
          aria-expanded={isOpen}
          style={{ top: trigger.top, left: trigger.left }}
          onMouseDown={(event) => event.preventDefault()}
          onClick={toggleFromTrigger}
        >
          +
        </button>
      )}
      {menu !== null &&
        createPortal(
          <div className="block-insert-menu-host" style={{ top: menu.position.top, left: menu.position.left }}>
            <InsertBlockList ref={list} items={items} command={runItem} />
          </div>,
          document.body,
        )}
    </>
  );
}
