// Host calls reject with message strings, our own code with Error objects;
// the forms show either as text.
export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
