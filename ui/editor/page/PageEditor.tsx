// The editor of the open page's body. Every change is saved 400 ms after the
// last one, and at least every 2 s while changes keep coming; a pending save
// is written at once when the editor goes away.
//
// Content that arrives from outside (an import over the page, a restore)
// replaces the document, but the App's echo of the editor's own saves never
// does: it may be older than what was typed meanwhile. A stored body that
// the schema cannot build opens read-only and is never saved over, so the
// real body stays in the database.
import type { Editor, JSONContent } from "@tiptap/core";
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { EditorContent, useEditor } from "@tiptap/react";
import { useEffect, useMemo, useRef, useState } from "react";
import { currentPageRef } from "../../media";
import { useDebouncedCallback } from "../../common/useDebouncedCallback";
import { pageWritesSettled, queuePageWrite, type PageRef } from "../../store";
import { isPageLinkSuggestionActive } from "../links/pageLinkSuggestion";
import { FormattingBubbleMenu } from "../menus/FormattingBubbleMenu";
import { InsertBlockMenu } from "../menus/InsertBlockMenu";
import { CodeBlockLanguageBar, editorExtensions } from "../schema";
import { documentText, normalisedDocumentText } from "./documentText";
import { handleDroppedFiles, handlePastedFiles } from "./droppedFiles";
import { editorBridge } from "./editorBridge";
import { isEditingLocked, subscribeEditingLock, useEditingLocked } from "./editingLock";
import { handleLinkClick } from "./openExternalLink";
import { outlineBridge, resetOutlineBridge } from "./outlineBridge";
import { pageLinkBridge } from "./pageLinkBridge";
import { emptyDocument, readStoredBody } from "./parseEditorContent";
import { SavedTexts } from "./savedTexts";
import { scrollToHeading } from "./scrollToHeading";
import { useStoredBodyOnMount } from "./useStoredBodyOnMount";

export const contentSaveDelayMs = 400;
/** Continuous typing is still written this often, so a crash loses at most this much. */
export const contentSaveMaxWaitMs = 2000;
export const unreadableBodyNotice = "此页内容无法读取，已以只读方式打开，不会保存改动。";

export interface PageEditorProps {
  pageId: string;
  contentJson: string;
  pageRefs: PageRef[];
  onOpenPage: (pageId: string) => void;
  onSaveContent: (pageId: string, contentJson: string) => unknown;
}

/** The stored text as a document the schema can build, or null. */
function readableDocument(editor: Editor, text: string): { document: JSONContent; normalised: string } | null {
  const body = readStoredBody(text);
  if (!body.isJson) return null;
  const normalised = normalisedDocumentText(editor.schema, body.document);
  return normalised === null ? null : { document: body.document, normalised };
}

export function PageEditor({ pageId, contentJson, pageRefs, onOpenPage, onSaveContent }: PageEditorProps) {
  const [initialBody] = useState(() => readStoredBody(contentJson));
  // Null while the body the editor opened with decides; set once content from outside is applied.
  const [unreadableNow, setUnreadableNow] = useState<boolean | null>(null);
  const savedTexts = useRef(new SavedTexts());
  const editorRef = useRef<Editor | null>(null);
  const pageRefsRef = useRef(pageRefs);
  pageRefsRef.current = pageRefs;

  // The document (immutable) waits, not its text: a large body is turned
  // into JSON once per save, not once per keystroke.
  const saveDebounced = useDebouncedCallback((id: string, document: ProseMirrorNode) => {
    const text = JSON.stringify(document.toJSON());
    savedTexts.current.add(text);
    void queuePageWrite(id, () => onSaveContent(id, text));
  }, contentSaveDelayMs, { maxWaitMs: contentSaveMaxWaitMs });

  const editorProps = useMemo(
    () => ({
      attributes: { class: "note-editor-prose" },
      handlePaste: (_view: unknown, event: ClipboardEvent) => handlePastedFiles(editorRef.current, event),
      handleDrop: (view: Parameters<typeof handleDroppedFiles>[1], event: DragEvent) =>
        handleDroppedFiles(editorRef.current, view, event),
      handleDOMEvents: {
        click: (view: { dom: HTMLElement }, event: MouseEvent) => handleLinkClick(view.dom, event),
      },
    }),
    [],
  );

  const editor = useEditor(
    {
      extensions: editorExtensions,
      content: emptyDocument(),
      immediatelyRender: true,
      injectCSS: false,
      editable: initialBody.isJson,
      editorProps,
      onUpdate: ({ editor: changed }) => {
        if (!changed.isEditable || unreadableRef.current || isEditingLocked()) return;
        saveDebounced(pageId, changed.state.doc);
      },
    },
    [pageId],
  );
  editorRef.current = editor;
  const rejectedAtOpen = useStoredBodyOnMount(editor, initialBody);
  const unreadable = unreadableNow ?? (!initialBody.isJson || rejectedAtOpen);
  const unreadableRef = useRef(unreadable);
  unreadableRef.current = unreadable;

  const locked = useEditingLocked();
  useEffect(() => {
    const editable = !unreadable && !locked;
    if (editor !== null && !editor.isDestroyed && editor.isEditable !== editable) editor.setEditable(editable, false);
  }, [editor, unreadable, locked]);

  // A lock takes effect at once, not at the next render: input stops and the
  // pending save is dropped. The flow that locked brings in what it stored,
  // as content from outside, before it releases the lock.
  useEffect(() => {
    if (editor === null) return undefined;
    return subscribeEditingLock(() => {
      if (!isEditingLocked() || editor.isDestroyed) return;
      saveDebounced.cancel();
      savedTexts.current.clear();
      editor.setEditable(false, false);
    });
  }, [editor, saveDebounced]);

  // Content from outside: the pending save it replaces is dropped.
  const replaceDocument = useRef((target: Editor, text: string): void => {
    saveDebounced.cancel();
    savedTexts.current.clear();
    const readable = readableDocument(target, text);
    target.commands.setContent(readable?.document ?? readStoredBody("").document, {
      emitUpdate: false,
      errorOnInvalidContent: false,
    });
    setUnreadableNow(readable === null);
  });

  useEffect(() => {
    if (editor === null || editor.isDestroyed || isPageLinkSuggestionActive(editor)) return;
    if (savedTexts.current.consume(contentJson)) return;
    const readable = readableDocument(editor, contentJson);
    if (readable !== null && readable.normalised === documentText(editor)) return;
    if (readable === null && unreadable) return;
    replaceDocument.current(editor, contentJson);
    // Only a change of the stored text (or of the editor) brings content in.
  }, [contentJson, pageId, editor]);

  useEffect(() => {
    if (editor === null) return;
    const live = () => !editor.isDestroyed;
    // An unreadable body shows an empty placeholder; what is stored stays the body.
    editorBridge.getContentJson = () => (live() && !unreadableRef.current ? documentText(editor) : null);
    editorBridge.applyContentJson = (json: string) => {
      if (!live()) return;
      replaceDocument.current(editor, json);
      editor.chain().setTextSelection(0).focus().run();
    };
    editorBridge.flushPendingSave = () => {
      saveDebounced.flush();
      return pageWritesSettled(pageId);
    };
    outlineBridge.scrollToHeading = (index: number) => {
      if (live()) scrollToHeading(editor, index);
    };
    return () => {
      editorBridge.getContentJson = null;
      editorBridge.applyContentJson = null;
      editorBridge.flushPendingSave = null;
      resetOutlineBridge();
    };
  }, [editor, pageId, saveDebounced]);

  useEffect(() => {
    pageLinkBridge.onNavigate = onOpenPage;
    pageLinkBridge.getPages = () => pageRefsRef.current;
    pageLinkBridge.excludePageId = pageId;
    currentPageRef.pageId = pageId;
  }, [pageId, pageRefs, onOpenPage]);

  // Leaving the page (or the editor view) writes what is still waiting, under this page's id.
  useEffect(() => () => saveDebounced.flush(), [pageId, saveDebounced]);

  if (editor === null) return <div className="editor-loading">加载编辑器…</div>;
  return (
    <div className="note-editor">
      {unreadable && <p className="editor-unreadable-notice">{unreadableBodyNotice}</p>}
      <CodeBlockLanguageBar editor={editor} />
      <FormattingBubbleMenu editor={editor} />
      <InsertBlockMenu editor={editor} />
      <EditorContent editor={editor} />
    </div>
  );
}
