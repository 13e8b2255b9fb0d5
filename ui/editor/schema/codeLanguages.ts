// The languages the code block's language bar offers, and how a typed,
// pasted or stored language name is read.

export interface CodeBlockLanguage {
  id: string;
  label: string;
}

export const codeBlockLanguages: readonly CodeBlockLanguage[] = [
  { id: "plaintext", label: "Plain Text" },
  { id: "javascript", label: "JavaScript" },
  { id: "typescript", label: "TypeScript" },
  { id: "python", label: "Python" },
  { id: "java", label: "Java" },
  { id: "csharp", label: "C#" },
  { id: "cpp", label: "C++" },
  { id: "go", label: "Go" },
  { id: "rust", label: "Rust" },
  { id: "sql", label: "SQL" },
  { id: "json", label: "JSON" },
  { id: "yaml", label: "YAML" },
  { id: "bash", label: "Bash" },
  { id: "css", label: "CSS" },
  { id: "html", label: "HTML" },
  { id: "xml", label: "XML" },
  { id: "markdown", label: "Markdown" },
];

export const codeLanguageAliases: Readonly<Record<string, string>> = {
  js: "javascript",
  ts: "typescript",
  py: "python",
  sh: "bash",
  shell: "bash",
  yml: "yaml",
  text: "plaintext",
  txt: "plaintext",
};

/** Reads a language name; unknown ids are kept as they are, so nothing stored is lost. */
export function normalizeCodeLanguage(language: string | null | undefined): string {
  const id = (language ?? "").trim().toLowerCase();
  if (id === "") return "plaintext";
  return Object.hasOwn(codeLanguageAliases, id) ? (codeLanguageAliases[id] as string) : id;
}

export function codeLanguageLabel(language: string | null | undefined): string {
  const id = normalizeCodeLanguage(language);
  return codeBlockLanguages.find((entry) => entry.id === id)?.label ?? id;
}
