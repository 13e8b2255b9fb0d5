/**
 * The address under which the web view loads a user file (a stored image,
 * audio or video) through the shell's asset protocol. Only files inside the
 * configured asset scope are served.
 */
export function assetUrl(path: string): string {
  return `asset://localhost/${encodeURIComponent(path)}`;
}
