// A Markdown file's lines, decoded a piece at a time: neither the file's
// whole text nor an array of all its lines is ever made, so a long file
// costs no more memory to read than its bytes.

/** Bytes decoded at a time. */
const decodedPieceBytes = 64 * 1024;

/** The UTF-8 bytes as text in pieces; a character split between two pieces goes whole into the later one. */
function* decodedPieces(bytes: Uint8Array): Generator<string, void, undefined> {
  // A leading byte-order mark is taken off by the decoder.
  const decoder = new TextDecoder();
  for (let at = 0; at < bytes.length; at += decodedPieceBytes) {
    const end = Math.min(at + decodedPieceBytes, bytes.length);
    yield decoder.decode(bytes.subarray(at, end), { stream: end < bytes.length });
  }
}

const withoutCarriageReturn = (line: string) => (line.endsWith("\r") ? line.slice(0, -1) : line);

/**
 * The lines of a text given in pieces, split at line feeds; the carriage
 * return of a carriage-return line feed goes with the feed. A text of n
 * feeds has n + 1 lines, the last one empty when the text ends with a feed.
 */
export function* textLines(pieces: Iterable<string>): Generator<string, void, undefined> {
  // The parts of a line that began in an earlier piece, joined once the line ends.
  const pending: string[] = [];
  for (const piece of pieces) {
    let start = 0;
    for (let feed = piece.indexOf("\n"); feed !== -1; feed = piece.indexOf("\n", start)) {
      const part = piece.slice(start, feed);
      if (pending.length === 0) {
        yield withoutCarriageReturn(part);
      } else {
        pending.push(part);
        yield withoutCarriageReturn(pending.join(""));
        pending.length = 0;
      }
      start = feed + 1;
    }
    if (start < piece.length) pending.push(piece.slice(start));
  }
  yield pending.join("");
}

/** The lines of a UTF-8 Markdown file, as `textLines` splits them. */
export function markdownFileLines(bytes: Uint8Array): Generator<string, void, undefined> {
  return textLines(decodedPieces(bytes));
}

/** The file's first line; only the start of the file is decoded. */
export function firstLine(bytes: Uint8Array): string {
  return markdownFileLines(bytes).next().value ?? "";
}
