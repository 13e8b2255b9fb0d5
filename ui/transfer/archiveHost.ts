import { invoke } from "../host";

// The host's backup archive service: the archive and the stored files are
// read and written there, in pieces, never held by the page.

/** For each path, whether it opens as a regular file. */
export function readableFiles(paths: readonly string[]): Promise<boolean[]> {
  return invoke<boolean[]>("plugin:archive|readable_files", { paths });
}

/** Writes the archive (manifest first, then each [source path, entry name]) in place of `path`; its size in bytes. */
export function writeBackupArchive(path: string, manifest: string, files: readonly [string, string][]): Promise<number> {
  return invoke<number>("plugin:archive|write_backup", { path, manifest, files });
}

/** The text of the archive's "manifest.json", or null when it has none. */
export function readBackupManifest(path: string): Promise<string | null> {
  return invoke<string | null>("plugin:archive|read_manifest", { path });
}

export interface StagedEntries {
  /** The staging folder, to finish with `finishStaging`. */
  folder: string;
  /** Entry name → staged file, for the names the archive holds. */
  files: Record<string, string>;
}

/** Extracts and checks the named entries into a new staging folder of the application data folder. */
export function stageBackupEntries(path: string, names: readonly string[]): Promise<StagedEntries> {
  return invoke<StagedEntries>("plugin:archive|stage_entries", { path, names });
}

/** Moves staged files ([staged file, destination]) into place and removes the staging folder; no moves discard it. */
export async function finishStaging(folder: string, moves: readonly [string, string][]): Promise<void> {
  await invoke("plugin:archive|finish_staging", { folder, moves });
}

/** Records the moves in the staging folder, so that a kill after the pages are stored cannot lose their files. */
export async function recordMoves(folder: string, moves: readonly [string, string][]): Promise<void> {
  await invoke("plugin:archive|record_moves", { folder, moves });
}

export interface RecordedStaging {
  folder: string;
  moves: [string, string][];
}

/** The staging folders that killed restores left after recording their moves. */
export function recordedStaging(): Promise<RecordedStaging[]> {
  return invoke<RecordedStaging[]>("plugin:archive|recorded_staging");
}
