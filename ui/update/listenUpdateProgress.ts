import { listen, type UnlistenFn } from "../host";
import { updateProgressEvent } from "./constants";
import type { DownloadProgress } from "./manifest";

export function listenUpdateProgress(onProgress: (progress: DownloadProgress) => void): Promise<UnlistenFn> {
  return listen<DownloadProgress>(updateProgressEvent, (event) => onProgress(event.payload));
}
