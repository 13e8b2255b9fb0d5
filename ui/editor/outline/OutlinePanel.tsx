import type { OutlineItem } from "./extractOutline";

/** Each level below the first moves its entry this much further right. */
const indentPerLevel = 12;

export function OutlinePanel({ items, onSelect }: { items: readonly OutlineItem[]; onSelect: (index: number) => void }) {
  return (
    <aside className="page-outline">
      <div className="page-outline-title">大纲</div>
      {items.length === 0 ? (
        <p className="page-outline-empty">添加标题块以生成大纲</p>
      ) : (
        <nav className="page-outline-nav">
          {items.map((item) => (
            <button
              key={item.index}
              type="button"
              className={`outline-item level-${item.level}`}
              style={{ paddingLeft: 8 + (item.level - 1) * indentPerLevel }}
              onClick={() => onSelect(item.index)}
            >
              {item.text}
            </button>
          ))}
        </nav>
      )}
    </aside>
  );
}
