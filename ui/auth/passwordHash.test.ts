import { describe, expect, it } from "vitest";
import { base64ToBytes, bytesToBase64 } from "./base64";
import { constantTimeEqual } from "./constantTimeEqual";
import { derivePasswordHash, hashNewPassword, verifyPasswordHash } from "./passwordHash";

// Computed independently with Python:
// base64.b64encode(hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt, 120000, 32))
const vectors = [
  { password: "secret", salt: "AAECAwQFBgcICQoLDA0ODw==", hash: "xJAFo+pkqrGaNUU2sr9GEg7S3rDHWO7urt1Mz7g+jkE=" },
  { password: " 纸莎簿 pass ", salt: "//79/Pv6+fj39vX08/Lx8A==", hash: "41uibbhY/YhclI70iWRLM2novpY63oou30LfdWalLUE=" },
  { password: "abcd", salt: "AAAAAAAAAAAAAAAAAAAAAA==", hash: "bmLBwfdlCtuv2SS4tDMxE4tuQToSIOM93KUTj5+5IoA=" },
];

describe("password hashing", () => {
  it.each(vectors)("derives the stored hash of $password", async ({ password, salt, hash }) => {
    expect(await derivePasswordHash(password, base64ToBytes(salt))).toBe(hash);
    expect(await verifyPasswordHash(password, salt, hash)).toBe(true);
  });

  it("hashes the password as typed: spaces, case and the salt all count", async () => {
    const { salt, hash } = vectors[1]!;
    for (const guess of ["纸莎簿 pass", " 纸莎簿 PASS ", " 纸莎簿 pass  "]) {
      expect(await verifyPasswordHash(guess, salt, hash)).toBe(false);
    }
    expect(await verifyPasswordHash(" 纸莎簿 pass ", vectors[0]!.salt, hash)).toBe(false);
  });

  it("draws a new 16-byte salt for every hash of the same password", async () => {
    const first = await hashNewPassword("same pass");
    const second = await hashNewPassword("same pass");
    for (const { salt, hash } of [first, second]) {
      expect(salt).toMatch(/^[A-Za-z0-9+/]{22}==$/);
      expect(hash).toMatch(/^[A-Za-z0-9+/]{43}=$/);
      expect(base64ToBytes(salt)).toHaveLength(16);
      expect(await verifyPasswordHash("same pass", salt, hash)).toBe(true);
    }
    expect(second.salt).not.toBe(first.salt);
    expect(second.hash).not.toBe(first.hash);
    expect(await verifyPasswordHash("same pass", first.salt, second.hash)).toBe(false);
  });
});

describe("Base64", () => {
  it("round-trips every byte value, from a byte array or a raw buffer", () => {
    const bytes = Uint8Array.from({ length: 256 }, (_, i) => i);
    const text = bytesToBase64(bytes);
    expect(text).toBe(Buffer.from(bytes).toString("base64"));
    expect(bytesToBase64(bytes.buffer)).toBe(text);
    expect([...base64ToBytes(text)]).toEqual([...bytes]);
  });

  it("refuses malformed text", () => {
    expect(() => base64ToBytes("not base64!")).toThrow();
  });
});

describe("constantTimeEqual", () => {
  it.each([
    ["abc", "abc", true],
    ["", "", true],
    ["abc", "abd", false],
    ["xbc", "abc", false],
    ["ab", "abc", false],
    ["abc", "ab", false],
    ["", "abc", false],
    ["abc\u0000", "abc", false],
  ])("%j against %j is %s", (actual, expected, equal) => {
    expect(constantTimeEqual(actual, expected)).toBe(equal);
  });
});
