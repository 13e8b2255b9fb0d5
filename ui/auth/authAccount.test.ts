import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { statements, sqlSelect, watchHostCalls } from "../store/testing/pageTable";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import {
  createAuthAccount,
  getAuthAccount,
  hasAuthAccount,
  updateAuthAccount,
  verifyLogin,
  type AuthAccount,
} from "./authAccount";
import { authSessionKey } from "./authSession";
import { verifyPasswordHash } from "./passwordHash";

const selectAccount = "SELECT username, password_hash, password_salt, updated_at FROM app_auth WHERE id = 1";

let host: HeadlessHost;
beforeEach(async () => {
  host = await startHeadlessHost();
});
afterEach(async () => {
  await host.stop();
  sessionStorage.clear();
});

async function storedAccount(): Promise<AuthAccount> {
  const account = await getAuthAccount();
  if (account === null) throw new Error("no account stored");
  return account;
}

describe("without an account", () => {
  it("has none, refuses every login and every change", async () => {
    const calls = watchHostCalls();
    expect(await hasAuthAccount()).toBe(false);
    expect(await getAuthAccount()).toBeNull();
    expect(await verifyLogin("作者", "pass")).toBe(false);
    await expect(updateAuthAccount("pass", "作者", "newpass")).rejects.toThrow("尚未设置登录账号");
    expect(statements(calls)).toEqual([
      "SELECT id FROM app_auth WHERE id = 1",
      selectAccount,
      selectAccount,
      selectAccount,
    ]);
  });

  it.each([
    ["   ", "pass", "用户名不能为空"],
    ["作者", "abc", "密码至少 4 位"],
    ["作者", "", "密码至少 4 位"],
  ])("refuses to create the account %j / %j", async (username, password, message) => {
    await expect(createAuthAccount(username, password)).rejects.toThrow(message);
    expect(await hasAuthAccount()).toBe(false);
  });
});

describe("creating the account", () => {
  it("stores the trimmed name with a salted hash of the untrimmed password in one statement", async () => {
    const calls = watchHostCalls();
    const before = Date.now();
    await createAuthAccount("  作者 ", " abc");
    const insert = calls.filter((call) => call.cmd === "plugin:sql|execute");
    expect(insert).toHaveLength(1);
    expect(statements(insert)).toEqual([
      "INSERT INTO app_auth (id, username, password_hash, password_salt, updated_at)\n     VALUES (1, $1, $2, $3, $4)",
    ]);

    const account = await storedAccount();
    expect(account.username).toBe("作者");
    expect(account.passwordSalt).toMatch(/^[A-Za-z0-9+/]{22}==$/);
    expect(account.passwordHash).toMatch(/^[A-Za-z0-9+/]{43}=$/);
    expect(account.updatedAt).toBeGreaterThanOrEqual(before);
    expect(account.updatedAt).toBeLessThanOrEqual(Date.now());
    expect(await verifyPasswordHash(" abc", account.passwordSalt, account.passwordHash)).toBe(true);
    expect(await hasAuthAccount()).toBe(true);
    expect(sessionStorage.getItem(authSessionKey)).toBeNull();
  });

  it("keeps one row: a second set-up fails with the database's error and changes nothing", async () => {
    await createAuthAccount("作者", "first pass");
    const first = await storedAccount();
    const failure = await createAuthAccount("别人", "second pass").catch((error: unknown) => error);
    expect(failure).toMatch(/UNIQUE constraint failed: app_auth\.id/);
    expect(await storedAccount()).toEqual(first);
    expect(await sqlSelect("SELECT COUNT(*) AS n FROM app_auth")).toEqual([{ n: 1 }]);
  });
});

describe("logging in", () => {
  beforeEach(async () => {
    await createAuthAccount(" 作者 ", " my pass ");
  });

  it.each([
    ["作者", " my pass ", true],
    ["  作者\t", " my pass ", true],
    ["作者", "my pass", false],
    ["作者", " my pass", false],
    ["作者", " MY PASS ", false],
    ["作", " my pass ", false],
    ["", " my pass ", false],
  ])("with %j / %j is %s", async (username, password, admitted) => {
    expect(await verifyLogin(username, password)).toBe(admitted);
  });

  it("compares the user name case-sensitively", async () => {
    await updateAuthAccount(" my pass ", "Writer", " my pass ");
    expect(await verifyLogin("writer", " my pass ")).toBe(false);
    expect(await verifyLogin("Writer", " my pass ")).toBe(true);
  });
});

describe("changing the account", () => {
  beforeEach(async () => {
    await createAuthAccount("作者", "old pass");
  });

  it.each([
    ["a wrong current password before an empty name", "wrong", "   ", "newpass", "当前密码不正确"],
    ["an empty name", "old pass", "   ", "newpass", "用户名不能为空"],
    ["a new password of 3 characters", "old pass", "作者", "abc", "新密码至少 4 位"],
  ])("refuses %s and keeps the account", async (_case, current, username, password, message) => {
    const before = await storedAccount();
    await expect(updateAuthAccount(current, username, password)).rejects.toThrow(message);
    expect(await storedAccount()).toEqual(before);
  });

  it("replaces name, hash and salt in one statement; only the new password verifies", async () => {
    sessionStorage.setItem(authSessionKey, "1");
    const before = await storedAccount();
    const calls = watchHostCalls();
    await updateAuthAccount("old pass", "  新名字 ", "abcd");
    const update = calls.filter((call) => call.cmd === "plugin:sql|execute");
    expect(statements(update)).toEqual([
      "UPDATE app_auth SET username = $1, password_hash = $2, password_salt = $3, updated_at = $4 WHERE id = 1",
    ]);

    const after = await storedAccount();
    expect(after.username).toBe("新名字");
    expect(after.updatedAt).toBeGreaterThanOrEqual(before.updatedAt);
    expect(await verifyLogin("新名字", "abcd")).toBe(true);
    expect(await verifyLogin("新名字", "old pass")).toBe(false);
    expect(await verifyLogin("作者", "abcd")).toBe(false);
    expect(sessionStorage.getItem(authSessionKey)).toBe("1");
  });

  it("draws a new salt when the password stays the same", async () => {
    const before = await storedAccount();
    await updateAuthAccount("old pass", "作者", "old pass");
    const after = await storedAccount();
    expect(after.passwordSalt).not.toBe(before.passwordSalt);
    expect(after.passwordHash).not.toBe(before.passwordHash);
    expect(await verifyLogin("作者", "old pass")).toBe(true);
  });
});
