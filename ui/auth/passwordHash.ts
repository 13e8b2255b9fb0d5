// Passwords are kept only as PBKDF2-HMAC-SHA-256 hashes with a random 16-byte
// salt. The parameters and encodings are part of the stored accounts: changing
// any of them would lock out every existing account.
import { base64ToBytes, bytesToBase64 } from "./base64";
import { constantTimeEqual } from "./constantTimeEqual";

export const pbkdf2Iterations = 120000;
const saltLength = 16;
const hashBits = 256;

export interface HashedPassword {
  hash: string;
  salt: string;
}

/** The password's UTF-8 bytes as typed, untrimmed and unnormalised. */
export async function derivePasswordHash(password: string, salt: Uint8Array<ArrayBuffer>): Promise<string> {
  const key = await crypto.subtle.importKey("raw", new TextEncoder().encode(password), "PBKDF2", false, ["deriveBits"]);
  const bits = await crypto.subtle.deriveBits(
    { name: "PBKDF2", hash: "SHA-256", salt, iterations: pbkdf2Iterations },
    key,
    hashBits,
  );
  return bytesToBase64(bits);
}

export async function hashNewPassword(password: string): Promise<HashedPassword> {
  const salt = crypto.getRandomValues(new Uint8Array(saltLength));
  return { hash: await derivePasswordHash(password, salt), salt: bytesToBase64(salt) };
}

export async function verifyPasswordHash(password: string, salt: string, hash: string): Promise<boolean> {
  return constantTimeEqual(await derivePasswordHash(password, base64ToBytes(salt)), hash);
}
