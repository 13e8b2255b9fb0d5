// The two native dialogs of the page tree: the confirmation before a
// deletion and the message that a move failed.
import { invoke } from "../host";

const deleteLabel = "删除";
const cancelLabel = "取消";

/** True only when the user pressed "删除"; closing the dialog any other way is a no. */
export async function confirmPageDeletion(message: string): Promise<boolean> {
  const answer = await invoke<string>("plugin:dialog|message", {
    message,
    title: "删除页面",
    kind: "warning",
    buttons: { OkCancelCustom: [deleteLabel, cancelLabel] },
  });
  return answer === deleteLabel;
}

export async function showMoveError(message: string): Promise<void> {
  await invoke("plugin:dialog|message", { message, title: "无法移动页面", kind: "error" });
}
