// The root's search state: the box text as typed and the pages found for it.
// A search starts 200 ms after the last change of the text. Searches may
// overlap (a slow query and a later one), so each is numbered and only the
// latest one started may store its result: an older query finishing last
// never replaces the rows of a newer one.
import { useEffect, useRef, useState } from "react";
import { useDebouncedCallback } from "../common/useDebouncedCallback";
import { searchPages, type Page } from "../store";

export const searchDelayMs = 200;

export interface PageSearch {
  searchQuery: string;
  setSearchQuery: (text: string) => void;
  searchResults: Page[];
}

/** `active` false holds every search back (the login screen needs no page data). */
export function usePageSearch(active: boolean): PageSearch {
  const [searchQuery, setSearchQuery] = useState("");
  const [searchResults, setSearchResults] = useState<Page[]>([]);
  const latestSearch = useRef(0);

  const runSearch = useDebouncedCallback((query: string) => {
    const search = ++latestSearch.current;
    searchPages(query).then(
      (results) => {
        if (search === latestSearch.current) setSearchResults(results);
      },
      () => {
        // A failed search keeps the previous results and shows nothing.
      },
    );
  }, searchDelayMs);

  // The first search, at mount or once the session is admitted, is of the
  // empty query, so the results hold every page until the first real search.
  useEffect(() => {
    if (active) runSearch(searchQuery);
  }, [active, searchQuery, runSearch]);

  return { searchQuery, setSearchQuery, searchResults };
}
