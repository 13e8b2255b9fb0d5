/**
 * Runs a flow started by a button. A failure the flow did not report itself
 * (a database statement, loading a module) ends it where it happened, with
 * nothing undone and no message; the console keeps a note.
 */
export async function runReportingToConsole(name: string, flow: () => Promise<unknown>): Promise<void> {
  try {
    await flow();
  } catch (error) {
    console.error(`${name} failed`, error);
  }
}
