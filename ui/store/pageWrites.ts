// Writes of one page run one after another, in the order they were asked
// for, and a read of the page waits until they are done. Without this a
// slow save could finish after a newer one (and its automatic title after
// the newer content), or a page opened again at once could show its older
// text.

const tails = new Map<string, Promise<void>>();

/**
 * Runs `write` after every write queued for the page before it. The returned
 * promise settles when it is done; a failed write does not stop the next.
 */
export function queuePageWrite(pageId: string, write: () => unknown): Promise<void> {
  const previous = tails.get(pageId) ?? Promise.resolve();
  const done = previous.then(write).then(
    () => undefined,
    () => undefined,
  );
  tails.set(pageId, done);
  void done.then(() => {
    if (tails.get(pageId) === done) tails.delete(pageId);
  });
  return done;
}

/** Settles once every write queued for the page so far is done. */
export function pageWritesSettled(pageId: string): Promise<void> {
  return tails.get(pageId) ?? Promise.resolve();
}
