import { errorMessage, invoke, isDesktopShell } from "../host";
import type { UpdatePrompt } from "./manifest";

const launchFailed = "安装程序启动失败，请稍后重试";

/**
 * Downloads the offered installer and has the host start it; the host ends
 * the application shortly after. Rejects with an Error meant for the user:
 * the host's own download texts pass through, but a text carrying an
 * address (the HTTP client's wording) is replaced by a plain one. A launch
 * failure reads the same whatever went wrong, with the host's reason (such
 * as a missing or broken signature) on the line below.
 */
export async function downloadAndLaunchUpdate(prompt: UpdatePrompt): Promise<void> {
  if (!isDesktopShell()) throw new Error("请在桌面应用中更新");
  const url = prompt.remote.downloadUrl.trim();
  if (url === "") throw new Error("暂无可用更新包");

  let path: string;
  try {
    path = await invoke<string>("download_update_installer", { url, version: prompt.remote.version });
  } catch (error) {
    console.warn("[update] download failed", error);
    const message = errorMessage(error);
    throw new Error(message !== "" && !message.includes("://") ? message : "下载失败，请稍后重试");
  }

  try {
    await invoke<null>("launch_update_installer", { path });
  } catch (error) {
    console.warn("[update] launch failed", error);
    const reason = errorMessage(error);
    throw new Error(reason === "" ? launchFailed : `${launchFailed}\n${reason}`);
  }
}
