import { lockEditing } from "./editingLock";

/**
 * The live page editor, for export, import, backup and restore. Every field
 * but `lockEditing` is null while no page editor exists; callers test before
 * calling.
 */
export const editorBridge: {
  /** The current document as compact JSON text; null when the editor holds no readable body (a read-only placeholder). */
  getContentJson: (() => string | null) | null;
  /** Replaces the document without saving it; the cursor goes to the start. */
  applyContentJson: ((json: string) => void) | null;
  /** Runs a pending save at once; settles when every save of the page so far is written. */
  flushPendingSave: (() => Promise<void>) | null;
  /** Takes input from every editor, and drops their pending saves, until the returned release is called. */
  lockEditing: () => () => void;
} = { getContentJson: null, applyContentJson: null, flushPendingSave: null, lockEditing };
