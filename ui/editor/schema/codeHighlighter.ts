// One highlighter for every code block of every editor: lowlight with the
// common highlight.js grammars.
import { common, createLowlight } from "lowlight";

export const codeHighlighter = createLowlight(common);
