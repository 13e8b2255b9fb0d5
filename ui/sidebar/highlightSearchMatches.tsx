import type { ReactNode } from "react";

/** The text with a backslash before each character that a regular expression treats as syntax. */
export function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/** The text with every case-insensitive occurrence of the trimmed query marked, in the text's own case. */
export function highlightSearchMatches(text: string, query: string): ReactNode {
  const q = query.trim();
  if (q === "") return text;
  const lowerQuery = q.toLowerCase();
  // One capturing group, so the pieces alternate between unmatched and matched text.
  return text.split(new RegExp(`(${escapeRegExp(q)})`, "gi")).map((piece, index) =>
    piece.toLowerCase() === lowerQuery ? (
      <mark key={`${index}-${piece}`} className="search-hit">
        {piece}
      </mark>
    ) : (
      piece
    ),
  );
}
