export { CodeBlockLanguageBar } from "./CodeBlockLanguageBar";
export { codeHighlighter } from "./codeHighlighter";
export {
  currentCodeBlockElement,
  currentCodeBlockText,
  ensureParagraphAfterCodeBlock,
  insertCodeBlock,
} from "./codeBlockCommands";
export {
  codeBlockLanguages,
  codeLanguageAliases,
  codeLanguageLabel,
  normalizeCodeLanguage,
  type CodeBlockLanguage,
} from "./codeLanguages";
export { editorExtensions, editorPlaceholder } from "./editorExtensions";
export { HighlightedCodeBlock } from "./HighlightedCodeBlock";
export { externalLinkUrl, isAllowedLinkAddress } from "./linkAddresses";
