// The extensions every page editor is built with, in this order. The order
// fixes the schema (and so the stored JSON) that export, import, backup and
// the outline read.
import type { Extensions } from "@tiptap/core";
import { Details, DetailsContent, DetailsSummary } from "@tiptap/extension-details";
import { TaskItem, TaskList } from "@tiptap/extension-list";
import { Placeholder } from "@tiptap/extensions";
import StarterKit from "@tiptap/starter-kit";
import { FileAttachment, NoteImage } from "../../media";
import { PageLink } from "../links/PageLink";
import { pageLinkSuggestion } from "../links/pageLinkSuggestion";
import { HighlightedCodeBlock } from "./HighlightedCodeBlock";
import { isAllowedLinkAddress } from "./linkAddresses";

export const editorPlaceholder = "行首 + 插入块；可粘贴/拖入多个文件作附件，[[ 链接页面…";

export const editorExtensions: Extensions = [
  StarterKit.configure({
    codeBlock: false,
    code: { HTMLAttributes: { class: "inline-code" } },
    // Only web and mail addresses become links, and the page editor opens
    // them with the system's handler rather than inside the window.
    link: { openOnClick: false, isAllowedUri: (address) => isAllowedLinkAddress(address) },
  }),
  HighlightedCodeBlock,
  NoteImage,
  FileAttachment,
  TaskList,
  TaskItem.configure({ nested: true }),
  Details.configure({ persist: true }),
  DetailsSummary,
  DetailsContent,
  PageLink,
  pageLinkSuggestion,
  Placeholder.configure({ placeholder: editorPlaceholder }),
];
