/**
 * A function that runs `work` at the next animation frame, once however often
 * it was called before that frame; `cancel` drops a run still waiting.
 */
export function onceAFrame(work: () => void): (() => void) & { cancel(): void } {
  let frame = 0;
  const run = () => {
    if (frame !== 0) return;
    frame = requestAnimationFrame(() => {
      frame = 0;
      work();
    });
  };
  return Object.assign(run, {
    cancel: () => {
      cancelAnimationFrame(frame);
      frame = 0;
    },
  });
}
