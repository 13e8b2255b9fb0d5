// Compares two texts without stopping at the first difference, so the time a
// hash comparison takes says nothing about how much of a guess was right.
// Every character of `expected` is visited whatever the lengths are; past the
// end of `actual`, charCodeAt gives NaN, which the XOR reads as 0, and the
// length difference already makes the result false.

export function constantTimeEqual(actual: string, expected: string): boolean {
  let difference = actual.length ^ expected.length;
  for (let i = 0; i < expected.length; i++) {
    difference |= actual.charCodeAt(i) ^ expected.charCodeAt(i);
  }
  return difference === 0;
}
