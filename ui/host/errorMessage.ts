/**
 * What a caught value says as text: host calls reject with message strings,
 * the interface's own code throws Error objects.
 */
export function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
