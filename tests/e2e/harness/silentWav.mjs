// A WAV file of silence, sparse on the disk: a long attachment that costs
// no space. Plain JavaScript, so that the journeys and the benchmarks share it.
import { truncateSync, writeFileSync } from "node:fs";

/** Writes a 44.1 kHz stereo 16-bit WAV of silence of exactly `bytes` bytes at `path`. */
export function silentWav(path, bytes) {
  const header = Buffer.alloc(44);
  header.write("RIFF", 0);
  header.writeUInt32LE(bytes - 8, 4);
  header.write("WAVEfmt ", 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(2, 22);
  header.writeUInt32LE(44_100, 24);
  header.writeUInt32LE(44_100 * 4, 28);
  header.writeUInt16LE(4, 32);
  header.writeUInt16LE(16, 34);
  header.write("data", 36);
  header.writeUInt32LE(bytes - 44, 40);
  writeFileSync(path, header);
  truncateSync(path, bytes);
}
