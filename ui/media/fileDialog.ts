import { invoke } from "../host";

export interface OpenDialogOptions {
  multiple: boolean;
  filters?: { name: string; extensions: string[] }[];
}

/** One chosen path, a list of them, or null when the user chose nothing. */
export function openFileDialog(options: OpenDialogOptions): Promise<string | string[] | null> {
  return invoke<string | string[] | null>("plugin:dialog|open", { options });
}
