// Plain JSON values written as compact JSON straight into pieces of UTF-8,
// the same text `JSON.stringify` gives, without making that text as a
// string first: a long document's JSON is several times its Markdown, and
// as strings it was most of what an import left for the collector.

const quote = 0x22;
const backslash = 0x5c;

// The escapes JSON.stringify writes in short form.
const shortEscapes = new Map<number, number>([
  [0x08, 0x62], // \b
  [0x09, 0x74], // \t
  [0x0a, 0x6e], // \n
  [0x0c, 0x66], // \f
  [0x0d, 0x72], // \r
  [quote, quote],
  [backslash, backslash],
]);

const hexDigits = "0123456789abcdef";
const isLeadSurrogate = (code: number) => code >= 0xd800 && code <= 0xdbff;
const isTrailSurrogate = (code: number) => code >= 0xdc00 && code <= 0xdfff;

/** The most bytes one UTF-16 code unit, or a pair, takes here: "\uXXXX". */
const maxBytesPerUnit = 6;

/**
 * Writes JSON into pieces of `pieceBytes`; a piece ends only between two
 * characters. Finished pieces wait in `full`; a piece given back with
 * `recycle` once it has been sent is written into again.
 */
export class JsonPieceWriter {
  private piece: Uint8Array;
  private used = 0;
  private readonly spare: ArrayBuffer[] = [];
  readonly full: Uint8Array[] = [];

  constructor(private readonly pieceBytes: number) {
    this.piece = new Uint8Array(pieceBytes);
  }

  /**
   * Writes a value of objects, arrays, strings, finite numbers, booleans and
   * null; as in JSON.stringify, properties that are undefined are left out
   * and an undefined entry of an array is null.
   */
  value(value: unknown): void {
    if (typeof value === "string") {
      this.string(value);
    } else if (value === undefined) {
      this.ascii("null");
    } else if (typeof value === "number" || typeof value === "boolean" || value === null) {
      this.ascii(JSON.stringify(value));
    } else if (Array.isArray(value)) {
      this.byte(0x5b);
      for (let index = 0; index < value.length; index += 1) {
        if (index > 0) this.byte(0x2c);
        this.value(value[index]);
      }
      this.byte(0x5d);
    } else {
      this.object(value as Record<string, unknown>);
    }
  }

  /** Writes text that is JSON already, of ASCII characters only. */
  ascii(text: string): void {
    for (let index = 0; index < text.length; index += 1) this.byte(text.charCodeAt(index));
  }

  /** Ends the piece being written, if it holds anything. */
  end(): void {
    if (this.used === 0) return;
    this.full.push(this.piece.subarray(0, this.used));
    const buffer = this.spare.pop();
    this.piece = buffer === undefined ? new Uint8Array(this.pieceBytes) : new Uint8Array(buffer);
    this.used = 0;
  }

  /** Takes back a piece from `full` whose bytes are no longer needed. */
  recycle(piece: Uint8Array): void {
    if (piece.buffer instanceof ArrayBuffer && piece.buffer.byteLength === this.pieceBytes) this.spare.push(piece.buffer);
  }

  private object(value: Record<string, unknown>): void {
    this.byte(0x7b);
    let first = true;
    for (const key in value) {
      const property = value[key];
      if (property === undefined) continue;
      if (!first) this.byte(0x2c);
      first = false;
      this.string(key);
      this.byte(0x3a);
      this.value(property);
    }
    this.byte(0x7d);
  }

  private room(bytes: number): void {
    if (this.used + bytes > this.pieceBytes) this.end();
  }

  private byte(code: number): void {
    this.room(1);
    this.piece[this.used++] = code;
  }

  private escape(code: number): void {
    this.room(maxBytesPerUnit);
    const { piece } = this;
    piece[this.used++] = backslash;
    const short = shortEscapes.get(code);
    if (short !== undefined) {
      piece[this.used++] = short;
      return;
    }
    piece[this.used++] = 0x75; // u
    for (let shift = 12; shift >= 0; shift -= 4) piece[this.used++] = hexDigits.charCodeAt((code >> shift) & 0xf);
  }

  /** The string in quotes, escaped as JSON.stringify escapes it, encoded as UTF-8 a character at a time. */
  private string(text: string): void {
    this.byte(quote);
    for (let index = 0; index < text.length; index += 1) {
      const code = text.charCodeAt(index);
      if (code < 0x20 || code === quote || code === backslash) {
        this.escape(code);
        continue;
      }
      this.room(maxBytesPerUnit);
      const { piece } = this;
      if (code < 0x80) {
        piece[this.used++] = code;
      } else if (code < 0x800) {
        piece[this.used++] = 0xc0 | (code >> 6);
        piece[this.used++] = 0x80 | (code & 0x3f);
      } else if (isLeadSurrogate(code) && isTrailSurrogate(text.charCodeAt(index + 1))) {
        const point = 0x10000 + ((code - 0xd800) << 10) + (text.charCodeAt(index + 1) - 0xdc00);
        index += 1;
        piece[this.used++] = 0xf0 | (point >> 18);
        piece[this.used++] = 0x80 | ((point >> 12) & 0x3f);
        piece[this.used++] = 0x80 | ((point >> 6) & 0x3f);
        piece[this.used++] = 0x80 | (point & 0x3f);
      } else if (isLeadSurrogate(code) || isTrailSurrogate(code)) {
        // A surrogate without its partner has no UTF-8 form; JSON.stringify writes it escaped.
        this.escape(code);
      } else {
        piece[this.used++] = 0xe0 | (code >> 12);
        piece[this.used++] = 0x80 | ((code >> 6) & 0x3f);
        piece[this.used++] = 0x80 | (code & 0x3f);
      }
    }
    this.byte(quote);
  }
}
