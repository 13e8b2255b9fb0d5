/** The page's icon, or "📄" when it has none. */
export function pageIconOrDefault(icon: string | null | undefined): string {
  return icon?.trim() || "📄";
}
