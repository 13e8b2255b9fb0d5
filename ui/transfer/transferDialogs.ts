import { invoke } from "../host";

// The native dialogs of import, export, backup and restore.

export type MessageKind = "info" | "warning" | "error";

export interface FileFilter {
  name: string;
  extensions: string[];
}

export async function showMessage(message: string, title: string, kind: MessageKind): Promise<void> {
  await invoke("plugin:dialog|message", { message, title, kind });
}

/** True only when the user pressed the confirming button. */
export async function confirmChoice(
  message: string,
  title: string,
  kind: MessageKind,
  [confirmLabel, otherLabel]: [string, string],
): Promise<boolean> {
  const answer = await invoke<string>("plugin:dialog|message", {
    message,
    title,
    kind,
    buttons: { OkCancelCustom: [confirmLabel, otherLabel] },
  });
  return answer === confirmLabel;
}

/** One chosen file; null when nothing, or more than one, was chosen. */
export async function chooseOneFile(title: string, filters: FileFilter[]): Promise<string | null> {
  const chosen = await invoke<string | string[] | null>("plugin:dialog|open", {
    options: { title, multiple: false, filters },
  });
  if (Array.isArray(chosen)) return chosen.length === 1 ? (chosen[0] as string) : null;
  return typeof chosen === "string" && chosen !== "" ? chosen : null;
}

export async function chooseSavePath(title: string, defaultPath: string, filters: FileFilter[]): Promise<string | null> {
  const chosen = await invoke<string | null>("plugin:dialog|save", { options: { title, defaultPath, filters } });
  return typeof chosen === "string" && chosen !== "" ? chosen : null;
}
