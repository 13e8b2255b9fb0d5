// The update manifest as the server writes it, reduced to what the update
// needs. Servers have spelled its keys in several ways; each field takes the
// first spelling present.

export interface UpdateManifest {
  version: string;
  downloadUrl: string;
  upgrade: "force" | "optional";
  notes?: string;
}

export interface UpdatePrompt {
  currentVersion: string;
  remote: UpdateManifest;
  force: boolean;
}

/** Payload of the host's download progress event; `total` is null when the server declares no length. */
export interface DownloadProgress {
  downloaded: number;
  total: number | null;
}

type ManifestObject = Record<string, unknown>;

function firstPresent(manifest: ManifestObject, keys: string[]): unknown {
  for (const key of keys) {
    const value = manifest[key];
    if (value !== undefined && value !== null) return value;
  }
  return undefined;
}

function asTrimmedText(value: unknown): string {
  return value === undefined || value === null ? "" : String(value).trim();
}

function upgradeMode(manifest: ManifestObject): "force" | "optional" {
  const mode = firstPresent(manifest, ["upgrade", "update", "mode"]);
  if (mode === "force" || mode === "forced" || mode === 1) return "force";
  if (mode === "optional" || mode === "soft" || mode === 0) return "optional";
  return manifest["forceUpdate"] === true || manifest["force"] === true ? "force" : "optional";
}

export function normalizeUpdateManifest(value: unknown): UpdateManifest | null {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return null;
  const manifest = value as ManifestObject;
  const version = asTrimmedText(manifest["version"]);
  const downloadUrl = asTrimmedText(firstPresent(manifest, ["downloadUrl", "download_url", "url"]));
  if (version === "" || downloadUrl === "") return null;
  const normalized: UpdateManifest = { version, downloadUrl, upgrade: upgradeMode(manifest) };
  const notes = typeof manifest["notes"] === "string" ? manifest["notes"] : manifest["releaseNotes"];
  if (typeof notes === "string") normalized.notes = notes;
  return normalized;
}
