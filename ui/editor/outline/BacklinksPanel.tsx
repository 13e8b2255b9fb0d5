import type { Backlink } from "./backlinks";

export function BacklinksPanel({ links, onOpen }: { links: readonly Backlink[]; onOpen: (pageId: string) => void }) {
  if (links.length === 0) return null;
  return (
    <section className="backlinks-panel">
      <h3 className="backlinks-title">反向链接 ({links.length})</h3>
      <ul className="backlinks-list">
        {links.map((link) => (
          <li key={link.id}>
            <button type="button" className="backlink-btn" onClick={() => onOpen(link.id)}>
              {link.title}
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
