// Restores the program was killed in after they recorded their moves. Only
// the pages can tell how far such a restore came: pages that name its
// destinations were stored, and get their files; otherwise the old pages
// stand, and the staged files go.
import { pagesMentionPath } from "../store";
import { finishStaging, recordedStaging } from "./archiveHost";

/** Settles every restore a kill stopped after it recorded its moves; a failure is the caller's to report. */
export async function finishInterruptedRestores(): Promise<void> {
  for (const { folder, moves } of await recordedStaging()) {
    const first = moves[0];
    const stored = first !== undefined && (await pagesMentionPath(first[1]));
    await finishStaging(folder, stored ? moves : []);
  }
}
