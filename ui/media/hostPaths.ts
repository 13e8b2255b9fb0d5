import { invoke } from "../host";

// The path service's answers, in the platform's own form.

const appDataDirectory = 14;

export function appDataFolder(): Promise<string> {
  return invoke<string>("plugin:path|resolve_directory", { directory: appDataDirectory });
}

export function joinPath(paths: readonly string[]): Promise<string> {
  return invoke<string>("plugin:path|join", { paths });
}

/** The path with repeated separators, "." and ".." taken out, as text; the disk is not consulted. */
export function normalizePath(path: string): Promise<string> {
  return invoke<string>("plugin:path|normalize", { path });
}
