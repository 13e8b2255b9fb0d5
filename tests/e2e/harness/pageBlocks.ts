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

export function storedFiles(folder: string): string[] {
  if (!existsSync(folder)) return [];
  return readdirSync(folder, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => join(entry.parentPath, entry.name));
}
