// The one local account, row 1 of app_auth. Each write is a single statement
// carrying every column, with the hash computed before it, so a failure leaves
// the account as it was. Database errors pass through unchanged.
import { execute, select } from "../store";
import { hashNewPassword, verifyPasswordHash } from "./passwordHash";

export interface AuthAccount {
  username: string;
  passwordHash: string;
  passwordSalt: string;
  updatedAt: number;
}

interface AuthRow {
  username: unknown;
  password_hash: unknown;
  password_salt: unknown;
  updated_at: unknown;
}

const minPasswordLength = 4;

const insertAccount =
  "INSERT INTO app_auth (id, username, password_hash, password_salt, updated_at)\n" +
  "     VALUES (1, $1, $2, $3, $4)";
const updateAccount =
  "UPDATE app_auth SET username = $1, password_hash = $2, password_salt = $3, updated_at = $4 WHERE id = 1";

export async function hasAuthAccount(): Promise<boolean> {
  const rows = await select("SELECT id FROM app_auth WHERE id = 1");
  return rows.length > 0;
}

export async function getAuthAccount(): Promise<AuthAccount | null> {
  const rows = await select<AuthRow>(
    "SELECT username, password_hash, password_salt, updated_at FROM app_auth WHERE id = 1",
  );
  const row = rows[0];
  if (row === undefined) return null;
  return {
    username: String(row.username),
    passwordHash: String(row.password_hash),
    passwordSalt: String(row.password_salt),
    updatedAt: Number(row.updated_at),
  };
}

export async function createAuthAccount(username: string, password: string): Promise<void> {
  const name = username.trim();
  if (name === "") throw new Error("用户名不能为空");
  if (password.length < minPasswordLength) throw new Error("密码至少 4 位");
  const { hash, salt } = await hashNewPassword(password);
  await execute(insertAccount, [name, hash, salt, Date.now()]);
}

/** A wrong user name is answered without hashing; the password is taken as typed. */
export async function verifyLogin(username: string, password: string): Promise<boolean> {
  const account = await getAuthAccount();
  if (account === null || account.username !== username.trim()) return false;
  return verifyPasswordHash(password, account.passwordSalt, account.passwordHash);
}

export async function updateAuthAccount(currentPassword: string, newUsername: string, newPassword: string): Promise<void> {
  const account = await getAuthAccount();
  if (account === null) throw new Error("尚未设置登录账号");
  if (!(await verifyPasswordHash(currentPassword, account.passwordSalt, account.passwordHash))) {
    throw new Error("当前密码不正确");
  }
  const name = newUsername.trim();
  if (name === "") throw new Error("用户名不能为空");
  if (newPassword.length < minPasswordLength) throw new Error("新密码至少 4 位");
  const { hash, salt } = await hashNewPassword(newPassword);
  await execute(updateAccount, [name, hash, salt, Date.now()]);
}
