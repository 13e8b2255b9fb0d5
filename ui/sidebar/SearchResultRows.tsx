import { useMemo } from "react";
import { pageIconOrDefault, pageTitleOrDefault, plainTextExcerpt, type Page } from "../store";
import { highlightSearchMatches } from "./highlightSearchMatches";

export interface SearchResultRowsProps {
  results: readonly Page[];
  query: string;
  activeId: string | null;
  onSelect: (pageId: string) => void;
}

interface RowText {
  title: string;
  excerpt: string;
}

/** One row per found page; titles and excerpts are worked out once per result list. */
export function SearchResultRows({ results, query, activeId, onSelect }: SearchResultRowsProps) {
  const texts = useMemo(
    () =>
      new Map<string, RowText>(
        results.map((page) => [
          page.id,
          { title: pageTitleOrDefault(page.title), excerpt: plainTextExcerpt(page.content) },
        ]),
      ),
    [results],
  );
  return results.map((page) => {
    const text = texts.get(page.id);
    return (
      <button
        key={page.id}
        type="button"
        className={`search-result-row stacked${page.id === activeId ? " active" : ""}`}
        onClick={() => onSelect(page.id)}
      >
        <span className="page-tree-icon">{pageIconOrDefault(page.icon)}</span>
        <span className="search-result-body">
          <span className="search-result-title">{highlightSearchMatches(text?.title ?? "", query)}</span>
          {text !== undefined && text.excerpt !== "" && (
            <span className="search-snippet">{highlightSearchMatches(text.excerpt, query)}</span>
          )}
        </span>
      </button>
    );
  });
}
