// Which addresses may be links. Only web and mail addresses: anything else
// (javascript:, file:, data:, the app's own schemes) never becomes a link,
// and a click never leaves for it.

const allowedProtocols = new Set(["http:", "https:", "mailto:"]);
const schemePrefix = /^([a-z][a-z0-9+.-]*):/i;
// Blanks and control characters that browsers drop from inside a scheme.
const ignoredCharacters = /[\u0000-\u0020\u007f-\u00a0\u1680\u180e\u2000-\u2029\u205f\u3000\ufeff]/g;

/**
 * Whether an address may carry the link mark. Addresses with a scheme need
 * http, https or mailto; a bare address ("www.example.com", "me@example.com",
 * as typed or pasted) is accepted because the autolinker completes it with
 * http: or mailto:.
 */
export function isAllowedLinkAddress(address: string | null | undefined): boolean {
  const compact = (address ?? "").replace(ignoredCharacters, "");
  if (compact === "") return false;
  const scheme = schemePrefix.exec(compact);
  if (scheme !== null) return allowedProtocols.has(`${scheme[1]?.toLowerCase()}:`);
  return /^[\p{L}\p{N}]/u.test(compact);
}

/** The absolute web or mail address a link click may hand to the system, or null. */
export function externalLinkUrl(href: string | null | undefined): string | null {
  if (href === null || href === undefined) return null;
  try {
    const url = new URL(href.trim());
    return allowedProtocols.has(url.protocol) ? url.href : null;
  } catch {
    return null;
  }
}
