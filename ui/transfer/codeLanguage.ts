// The editor's own language normalisation decides how a fence line is
// written, so an exported "yml" block reads back as the editor's "yaml".
const aliases = new Map([
  ["js", "javascript"],
  ["ts", "typescript"],
  ["py", "python"],
  ["sh", "bash"],
  ["shell", "bash"],
  ["yml", "yaml"],
  ["text", "plaintext"],
  ["txt", "plaintext"],
]);

export function normalizeCodeLanguage(language: unknown): string {
  if (language === null || language === undefined) return "plaintext";
  const id = String(language).trim().toLowerCase();
  if (id === "") return "plaintext";
  return aliases.get(id) ?? id;
}
