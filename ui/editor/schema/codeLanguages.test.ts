import { describe, expect, it } from "vitest";
import { codeLanguageLabel, normalizeCodeLanguage } from "./codeLanguages";

describe("code languages", () => {
  it.each([
    [null, "plaintext", "Plain Text"],
    [undefined, "plaintext", "Plain Text"],
    ["  ", "plaintext", "Plain Text"],
    [" JS ", "javascript", "JavaScript"],
    ["yml", "yaml", "YAML"],
    ["shell", "bash", "Bash"],
    ["txt", "plaintext", "Plain Text"],
    ["csharp", "csharp", "C#"],
    ["Haskell", "haskell", "haskell"],
    ["constructor", "constructor", "constructor"],
  ])("%j reads as %j, shown as %j", (language, id, label) => {
    expect(normalizeCodeLanguage(language)).toBe(id);
    expect(codeLanguageLabel(language)).toBe(label);
  });
});
