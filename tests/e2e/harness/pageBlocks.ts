// What a page's editor shows and what it stored, read the same way by the
// journeys that insert images and attachments.
import { existsSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { expect } from "vitest";
import type { Browser } from "./app";

export const prose = ".note-editor .ProseMirror";

/** The editor's top-level blocks as short labels. */
export function blocks(browser: Browser): Promise<string[]> {
  return browser.execute((selector: string) =>
    [...document.querySelectorAll<HTMLElement>(`${selector} > *`)].map((block) => {
      if (block.querySelector(".note-image-wrap")) return "image";
      const name = block.querySelector(".note-attachment-name");
      if (name) return `file:${name.textContent ?? ""}`;
      return `${block.tagName.toLowerCase()}:${block.textContent ?? ""}`;
    }),
    prose,
  );
}

export async function waitForBlocks(browser: Browser, expected: string[]): Promise<void> {
  await browser.waitUntil(async () => (await blocks(browser)).join("|") === expected.join("|"), { timeout: 15_000 }).catch(() => {});
  expect(await blocks(browser)).toEqual(expected);
}

/**
 * From here on, notes every host call that carries bytes: a command posted
 * with a body (storing a file) and a body fetched from the host (any read of
 * a file into the page). Both travel by fetch over the IPC scheme; calls
 * without bytes go as script messages.
 */
export async function startCountingByteCalls(browser: Browser): Promise<void> {
  await browser.execute(() => {
    const counted = window as unknown as { __byteCalls?: string[]; __plainFetch?: typeof fetch };
    counted.__byteCalls = [];
    counted.__plainFetch ??= window.fetch.bind(window);
    const plain = counted.__plainFetch;
    window.fetch = (input: RequestInfo | URL, init?: RequestInit) => {
      const url = input instanceof Request ? input.url : String(input);
      if (url.startsWith("ipc://localhost/")) counted.__byteCalls?.push(decodeURIComponent(url.slice("ipc://localhost/".length)));
      return plain(input, init);
    };
  });
}

/** The byte calls since startCountingByteCalls: commands posted with a body, and bodies fetched. */
export function byteCalls(browser: Browser): Promise<{ posted: string[]; fetched: number }> {
  return browser.execute(() => {
    const calls = (window as unknown as { __byteCalls?: string[] }).__byteCalls ?? [];
    return {
      posted: calls.filter((call) => !call.startsWith("__")),
      fetched: calls.filter((call) => call.startsWith("__channel__/")).length,
    };
  });
}

export function storedFiles(folder: string): string[] {
  if (!existsSync(folder)) return [];
  return readdirSync(folder, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => join(entry.parentPath, entry.name));
}
