import { isJsonObject } from "./documentNodes";

export type PageCover =
  | { type: "gradient"; id: string; [key: string]: unknown }
  | { type: "color"; value: string; [key: string]: unknown }
  | { type: "image"; path: string; [key: string]: unknown };

// The field each form needs, present and not empty.
const requiredField = new Map([
  ["gradient", "id"],
  ["color", "value"],
  ["image", "path"],
]);

/** The cover object of a page's `cover` text, extra keys kept, or null when it is none of the three forms. */
export function parsePageCover(text: string | null | undefined): PageCover | null {
  if (text === null || text === undefined || text.trim() === "") return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isJsonObject(parsed) || typeof parsed["type"] !== "string") return null;
  const field = requiredField.get(parsed["type"]);
  if (field === undefined) return null;
  const value = parsed[field];
  if (value === undefined || value === null || value === "") return null;
  return parsed as PageCover;
}
