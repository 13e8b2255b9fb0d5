import { useEffect, useState } from "react";
import { readWholeFile } from "./hostFiles";
import { isWebAddress } from "./webAddress";

/**
 * Largest file played from memory. WebKitGTK's media engine loads only
 * http(s), file, data and blob addresses, never the asset protocol, so there
 * a stored file plays from an object URL of its bytes; beyond this size the
 * read would cost the page too much memory and the file opens with the
 * system's player instead.
 */
export const inMemoryPlaybackLimit = 256 * 1_048_576;

export interface MediaSource {
  /** What the player loads: the asset URL first, the object URL once it is read; empty while reading. */
  url: string;
  /** True once neither plays: the block shows its card for good. */
  failed: boolean;
  /** The player's error event. */
  onError: () => void;
}

/**
 * The player's source for a stored audio or video file. It starts with the
 * asset URL; when the player refuses that, the file is read once into an
 * object URL (released with the view) and played from memory.
 */
export function useMediaSource(assetUrl: string, path: string, fileSize: number, mimeType: string): MediaSource {
  const [assetFailed, setAssetFailed] = useState(false);
  const [memoryUrl, setMemoryUrl] = useState("");
  const [failed, setFailed] = useState(false);

  useEffect(() => {
    // A failed player gives the bytes back at once.
    if (!assetFailed || failed) return;
    let current = true;
    let url = "";
    readWholeFile(path).then(
      (bytes) => {
        if (!current) return;
        url = URL.createObjectURL(new Blob([bytes], mimeType === "" ? {} : { type: mimeType }));
        setMemoryUrl(url);
      },
      () => {
        if (current) setFailed(true);
      },
    );
    return () => {
      current = false;
      if (url !== "") URL.revokeObjectURL(url);
    };
  }, [assetFailed, failed, path, mimeType]);

  const canReadWhole = path.trim() !== "" && !isWebAddress(path.trim()) && fileSize <= inMemoryPlaybackLimit;
  const onError = () => {
    if (!assetFailed && canReadWhole) setAssetFailed(true);
    else setFailed(true);
  };
  return { url: failed ? "" : assetFailed ? memoryUrl : assetUrl, failed, onError };
}
