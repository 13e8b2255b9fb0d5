import { invoke, isDesktopShell } from "../host";
import { updateManifestUrl } from "./constants";
import { fetchTextUrl } from "./fetchTextUrl";
import { normalizeUpdateManifest, type UpdatePrompt } from "./manifest";
import { getSkippedVersion } from "./skippedVersion";
import { isNewerVersion } from "./version";

/**
 * Reads the manifest and yields the update on offer, or null. Nothing of the
 * check reaches the user; what goes wrong is written to the console.
 */
export async function checkForUpdate(address: string = updateManifestUrl): Promise<UpdatePrompt | null> {
  if (!isDesktopShell()) return null;
  let currentVersion: string;
  try {
    currentVersion = await invoke<string>("plugin:app|version");
  } catch (error) {
    console.warn("[update] getVersion failed", error);
    return null;
  }
  const text = await fetchTextUrl(address);
  if (text === null || text === "") return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch (error) {
    console.warn("[update] JSON parse failed", error);
    return null;
  }
  const remote = normalizeUpdateManifest(parsed);
  if (remote === null) {
    console.warn("[update] invalid manifest", parsed);
    return null;
  }
  if (!isNewerVersion(currentVersion, remote.version)) return null;
  const force = remote.upgrade === "force";
  if (!force && getSkippedVersion() === remote.version) return null;
  return { currentVersion, remote, force };
}
