import JSZip from "jszip";

// Reading a backup archive. Entry names are only keys to look entries up by;
// no path is ever made from one. Entries are inflated as a stream and the
// bytes counted as they come, because the sizes an archive declares can lie:
// an entry that inflates past its cap is abandoned there.

const mebibyte = 1024 * 1024;
export const manifestSizeCap = 64 * mebibyte;
export const assetSizeCap = 2048 * mebibyte;

interface EntryStream {
  on(event: "data", listener: (chunk: Uint8Array) => void): EntryStream;
  on(event: "error", listener: (error: unknown) => void): EntryStream;
  on(event: "end", listener: () => void): EntryStream;
  resume(): EntryStream;
  pause(): EntryStream;
}

// JSZip's chunked reader; its typings only describe the accumulating ones.
type StreamingEntry = JSZip.JSZipObject & { internalStream(type: "uint8array"): EntryStream };

export function openArchive(bytes: ArrayBuffer): Promise<JSZip> {
  return JSZip.loadAsync(bytes);
}

/** The file entry of that exact name, or null; folders and inherited keys are no entries. */
export function archiveEntry(zip: JSZip, name: string): JSZip.JSZipObject | null {
  if (!Object.hasOwn(zip.files, name)) return null;
  const entry = zip.files[name] as JSZip.JSZipObject;
  return entry.dir ? null : entry;
}

function capLabel(cap: number): string {
  return cap >= 1024 * mebibyte ? `${cap / (1024 * mebibyte)} GiB` : `${cap / mebibyte} MiB`;
}

function joined(chunks: readonly Uint8Array[], length: number): Uint8Array {
  if (chunks.length === 1) return chunks[0] as Uint8Array;
  const bytes = new Uint8Array(length);
  let offset = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, offset);
    offset += chunk.length;
  }
  return bytes;
}

/** The entry's inflated bytes; rejects once more than `cap` bytes have come out. */
export function readEntry(entry: JSZip.JSZipObject, cap: number): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    const chunks: Uint8Array[] = [];
    let length = 0;
    let settled = false;
    const stream = (entry as StreamingEntry).internalStream("uint8array");
    stream
      .on("data", (chunk) => {
        if (settled) return;
        length += chunk.length;
        if (length > cap) {
          settled = true;
          stream.pause();
          chunks.length = 0;
          reject(new Error(`${entry.name} 解压后超过 ${capLabel(cap)}`));
          return;
        }
        chunks.push(chunk);
      })
      .on("error", (error) => {
        if (settled) return;
        settled = true;
        // The inflater's own words (in English) say what broke; the entry name says where.
        reject(new Error(`${entry.name} 无法解压（${error instanceof Error ? error.message : String(error)}）`));
      })
      .on("end", () => {
        if (settled) return;
        settled = true;
        resolve(joined(chunks, length));
      });
    stream.resume();
  });
}
