/** http:// or https:// in any letter case: a file the host does not store. */
export function isWebAddress(text: string): boolean {
  return /^https?:\/\//i.test(text);
}
