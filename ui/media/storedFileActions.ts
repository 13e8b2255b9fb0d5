import { errorMessage, invoke } from "../host";
import { copyFileTo } from "./hostFiles";

// What the toolbar buttons of image and attachment blocks do with the stored
// file: open it with the system's application, or save a copy elsewhere.

/** Opening failures are only logged: the system shows its own message when it has no application. */
export async function openWithSystemApp(path: string): Promise<void> {
  if (path === "") return;
  try {
    await invoke<null>("plugin:opener|open_path", { path });
  } catch (error) {
    console.error("openPath failed", error);
  }
}

/** A name every file system takes: the characters Windows forbids become "_". */
export function safeFileName(name: string): string {
  return name.replace(/[\\/:*?"<>|]/g, "_").trim() || "download";
}

/** Saves a copy where the user chooses; true when one was written. */
export async function downloadStoredFile(path: string, suggestedName: string): Promise<boolean> {
  if (path === "") return false;
  const destination = await invoke<string | null>("plugin:dialog|save", {
    options: { defaultPath: safeFileName(suggestedName) },
  });
  if (destination === null || destination === "") return false;
  try {
    await copyFileTo(path, destination);
    return true;
  } catch (error) {
    console.error("downloadStoredFile failed", error);
    await invoke<null>("plugin:dialog|message", {
      message: `无法保存文件：${errorMessage(error)}`,
      title: "下载失败",
      kind: "error",
    });
    return false;
  }
}
