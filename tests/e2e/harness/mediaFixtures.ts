// Small media files made by the tests themselves: PNG images written here,
// audio and video encoded by GStreamer's command-line tool.
import { execFile } from "node:child_process";
import { deflateSync, crc32 } from "node:zlib";
import { join } from "node:path";
import { promisify } from "node:util";

const run = promisify(execFile);

function chunk(type: string, data: Buffer): Buffer {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

/** An RGB PNG of the size, filled with one colour. */
export function pngImage(width: number, height: number, rgb: [number, number, number]): Buffer {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const row = Buffer.alloc(1 + width * 3);
  for (let x = 0; x < width; x += 1) row.set(rgb, 1 + x * 3);
  const pixels = Buffer.concat(Array.from({ length: height }, () => row));
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(pixels)),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

const audio = "audiotestsrc num-buffers=100 ! audioconvert";
const video = "videotestsrc num-buffers=60 ! video/x-raw,width=160,height=120,framerate=30/1";

/**
 * About two seconds each, in the formats users keep: name → GStreamer
 * pipeline tail. Ogg (Vorbis, Opus) is left out: WebKitGTK's player, also
 * loading from the disk in ranges, lands a seek at the start of an Ogg
 * Vorbis file and gives Ogg Opus no duration.
 */
export const mediaFormats: Record<string, string> = {
  "tone.mp3": `${audio} ! lamemp3enc`,
  "tone.m4a": `${audio} ! avenc_aac ! mp4mux`,
  "tone.flac": `${audio} ! flacenc`,
  "tone.wav": `${audio} ! wavenc`,
  "bars.webm": `${video} ! vp8enc ! webmmux`,
  "bars.mp4": `${video} ! videoconvert ! openh264enc ! h264parse ! mp4mux`,
  "bars.mkv": `${video} ! vp8enc ! matroskamux`,
};

export async function encodeMedia(folder: string, name: string): Promise<string> {
  const path = join(folder, name);
  const pipeline = `${mediaFormats[name]} ! filesink location=${path}`;
  await run("gst-launch-1.0", ["-q", ...pipeline.split(" ")], { timeout: 30_000 });
  return path;
}
