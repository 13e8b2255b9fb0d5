/** "v1.02.3" gives [1, 2, 3]; anything but dot-separated digit groups gives null. */
export function parseVersion(text: string): number[] | null {
  const bare = text.trim().replace(/^[vV]/, "");
  if (!/^[0-9]+(\.[0-9]+)*$/.test(bare)) return null;
  return bare.split(".").map(Number);
}

/**
 * Whether `remote` is newer than `current`. Versions that are not plain
 * numbers count as newer whenever their texts differ, so an unusual version
 * on the server is still offered rather than silently ignored.
 */
export function isNewerVersion(current: string, remote: string): boolean {
  const currentParts = parseVersion(current);
  const remoteParts = parseVersion(remote);
  if (currentParts === null || remoteParts === null) return current.trim() !== remote.trim();
  const length = Math.max(currentParts.length, remoteParts.length);
  for (let i = 0; i < length; i++) {
    const a = currentParts[i] ?? 0;
    const b = remoteParts[i] ?? 0;
    if (a !== b) return b > a;
  }
  return false;
}
