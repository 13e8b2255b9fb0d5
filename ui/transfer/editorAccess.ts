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
  /** Takes input from the editor and drops its pending save until the returned release is called. */
  lockEditing: () => () => void;
}

/** Waits until the editor's pending save has reached the database, so what follows reads the last edit. */
export async function flushEditorSave(editor: EditorAccess): Promise<void> {
  const flush = editor.flushPendingSave;
  if (flush !== null) await flush();
}

/**
 * Runs a flow that replaces what the editor shows with the editor locked:
 * nothing typed meanwhile can be saved over what the flow writes.
 */
export async function withEditorLocked<T>(editor: EditorAccess, run: () => Promise<T>): Promise<T> {
  const release = editor.lockEditing();
  try {
    return await run();
  } finally {
    release();
  }
}
