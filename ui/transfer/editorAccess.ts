/**
 * What the transfer flows need of the page editor's bridge. Each field is
 * null while no editor exists and is read at the moment of use, so a flow
 * that outlives one editor reaches the next.
 */
export interface EditorAccess {
  flushPendingSave: (() => Promise<void> | void) | null;
  /** Null when the editor shows no readable body: the stored content is the page's body then. */
  getContentJson: (() => string | null) | null;
  applyContentJson: ((content: string) => void) | null;
}

/** Waits until the editor's pending save has reached the database, so what follows reads the last edit. */
export async function flushEditorSave(editor: EditorAccess): Promise<void> {
  const flush = editor.flushPendingSave;
  if (flush !== null) await flush();
}
