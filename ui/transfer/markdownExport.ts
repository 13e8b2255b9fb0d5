// Page documents written as Markdown. The dialect is the one the importer
// reads back; nothing in the text is escaped, so what a user typed comes out
// as typed.
import { isJsonObject, type JsonObject } from "../common/documentNodes";
import { untitledTitle } from "../store";
import { normalizeCodeLanguage } from "../editor/schema/codeLanguages";
import { blockChildren, parseStoredDoc } from "./storedDoc";

function attrsOf(node: JsonObject): JsonObject {
  const attrs = node["attrs"];
  return isJsonObject(attrs) ? attrs : {};
}

function textAttr(attrs: JsonObject, name: string, fallback: string): string {
  const value = attrs[name];
  return value === null || value === undefined ? fallback : String(value);
}

function objects(list: unknown[]): JsonObject[] {
  return list.filter(isJsonObject);
}

/**
 * One asterisk on each side, blanks at the ends left outside: an asterisk
 * with a blank on its inner side is read back as text.
 */
function italicText(text: string): string {
  const core = text.trim();
  if (core === "") return text;
  const start = text.indexOf(core);
  return `${text.slice(0, start)}*${core}*${text.slice(start + core.length)}`;
}

/** Angle brackets around a destination that a blank or a parenthesis would cut short. */
function destination(path: string): string {
  return /[\s()]/.test(path) ? `<${path}>` : path;
}

/** A line of backticks longer than any run of backticks in the code, and at least three. */
function codeFence(code: string): string {
  let longest = 0;
  for (const run of code.match(/`+/g) ?? []) longest = Math.max(longest, run.length);
  return "`".repeat(Math.max(3, longest + 1));
}

/** Every line of the text with "> " before it. */
function quoted(markdown: string): string {
  return markdown
    .split("\n")
    .map((line) => `> ${line}`)
    .join("\n");
}

function markedText(node: JsonObject): string {
  let text = typeof node["text"] === "string" ? node["text"] : "";
  const marks = Array.isArray(node["marks"]) ? objects(node["marks"]) : [];
  for (const mark of marks) {
    const attrs = attrsOf(mark);
    switch (mark["type"]) {
      case "bold":
        text = `**${text}**`;
        break;
      case "italic":
        text = italicText(text);
        break;
      case "code":
        text = `\`${text}\``;
        break;
      case "link": {
        const href = textAttr(attrs, "href", "");
        if (href !== "") text = `[${text}](${href})`;
        break;
      }
      case "pageLink":
        // The page-link form replaces what earlier marks wrapped around the text.
        text = `[[${textAttr(attrs, "label", text)}|${textAttr(attrs, "pageId", "")}]]`;
        break;
      default:
        break;
    }
  }
  return text;
}

export function inlineToMarkdown(nodes: unknown[]): string {
  let markdown = "";
  for (const node of objects(nodes)) {
    if (node["type"] === "hardBreak") markdown += "  \n";
    else if (node["type"] === "text") markdown += markedText(node);
  }
  return markdown;
}

export function listItemToMarkdown(item: JsonObject): string {
  const first = objects(blockChildren(item))[0];
  if (first === undefined) return "";
  if (first["type"] === "paragraph") return inlineToMarkdown(blockChildren(first));
  return blockToMarkdown(first) ?? "";
}

function listLines(list: JsonObject, prefix: (item: JsonObject, index: number) => string): string {
  return objects(blockChildren(list))
    .map((item, index) => prefix(item, index) + listItemToMarkdown(item))
    .join("\n");
}

function codeText(block: JsonObject): string {
  return objects(blockChildren(block))
    .map((node) => (typeof node["text"] === "string" ? node["text"] : ""))
    .join("");
}

function detailsToMarkdown(block: JsonObject): string {
  const children = objects(blockChildren(block));
  const summary = children.find((child) => child["type"] === "detailsSummary");
  const body = children.find((child) => child["type"] === "detailsContent");
  const summaryText = summary === undefined ? "折叠块" : inlineToMarkdown(blockChildren(summary));
  const bodyBlocks = body === undefined ? [] : objects(blockChildren(body));
  const bodyText = bodyBlocks
    .map(blockToMarkdown)
    .filter((markdown): markdown is string => markdown !== null && markdown !== "")
    .join("\n");
  return `<details>\n<summary>${summaryText}</summary>\n\n${bodyText}\n</details>`;
}

/** The Markdown of one block, or null for a block type that has no Markdown form. */
export function blockToMarkdown(block: JsonObject): string | null {
  const attrs = attrsOf(block);
  switch (block["type"]) {
    case "heading": {
      // A stored level outside 1 to 3 (or not a number) still gives a heading line.
      const level = Math.trunc(Number(attrs["level"] ?? 1));
      const marks = Number.isFinite(level) ? Math.min(3, Math.max(1, level)) : 1;
      return `${"#".repeat(marks)} ${inlineToMarkdown(blockChildren(block))}`;
    }
    case "paragraph":
      return inlineToMarkdown(blockChildren(block));
    case "bulletList":
      return listLines(block, () => "- ");
    case "orderedList":
      return listLines(block, (_item, index) => `${index + 1}. `);
    case "taskList":
      return listLines(block, (item) => `- [${attrsOf(item)["checked"] === true ? "x" : " "}] `);
    case "blockquote":
      return objects(blockChildren(block))
        .map((child) => quoted(blockToMarkdown(child) ?? ""))
        .join("\n");
    case "codeBlock": {
      const language = normalizeCodeLanguage(typeof attrs["language"] === "string" ? attrs["language"] : null);
      const code = codeText(block);
      const fence = codeFence(code);
      return `${fence}${language === "plaintext" ? "" : language}\n${code}\n${fence}`;
    }
    case "horizontalRule":
      return "---";
    case "image": {
      const path = textAttr(attrs, "filePath", "") || textAttr(attrs, "src", "");
      return `![${textAttr(attrs, "alt", "")}](${destination(path)})`;
    }
    case "fileAttachment":
      return `[📎 ${textAttr(attrs, "fileName", "附件")}](${destination(textAttr(attrs, "filePath", ""))})`;
    case "details":
      return detailsToMarkdown(block);
    default:
      return null;
  }
}

/** The whole file: the title line, then every block with an empty line after it, ending in one line feed. */
export function pageToMarkdown(title: string, content: string): string {
  const lines = [`# ${title === "" ? untitledTitle : title}`, ""];
  const doc = parseStoredDoc(content);
  if (doc === null) return lines.join("\n");
  for (const block of objects(blockChildren(doc))) {
    const markdown = blockToMarkdown(block);
    if (markdown !== null) lines.push(markdown, "");
  }
  return `${lines.join("\n").trimEnd()}\n`;
}
