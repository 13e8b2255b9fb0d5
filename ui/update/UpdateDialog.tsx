import { useEffect, useState } from "react";
import { downloadAndLaunchUpdate } from "./downloadAndLaunchUpdate";
import { formatTransferSize } from "./formatTransferSize";
import { listenUpdateProgress } from "./listenUpdateProgress";
import type { UpdatePrompt } from "./manifest";
import { setSkippedVersion } from "./skippedVersion";

export interface UpdateDialogProps {
  prompt: UpdatePrompt;
  onSkip: () => void;
}

type Phase = "idle" | "downloading" | "launching" | "error";

function percentOf(received: number, total: number | null): number | null {
  if (total === null || total === 0) return null;
  return Math.min(100, Math.round((received / total) * 100));
}

/**
 * The offered update: download with progress, then the installer's start,
 * after which the host ends the application. There is no close control; an
 * optional update can be skipped, a forced one only installed.
 */
export function UpdateDialog({ prompt, onSkip }: UpdateDialogProps) {
  const [phase, setPhase] = useState<Phase>("idle");
  const [errorText, setErrorText] = useState("");
  const [received, setReceived] = useState(0);
  const [total, setTotal] = useState<number | null>(null);
  const { force, currentVersion, remote } = prompt;
  const busy = phase === "downloading" || phase === "launching";
  const percent = percentOf(received, total);

  useEffect(() => {
    let unmounted = false;
    let unlisten: (() => Promise<void>) | undefined;
    listenUpdateProgress((progress) => {
      setReceived(progress.downloaded);
      setTotal(typeof progress.total === "number" && progress.total > 0 ? progress.total : null);
    }).then(
      (stop) => {
        if (unmounted) void stop().catch(() => {});
        else unlisten = stop;
      },
      () => {
        // Without events the dialog still downloads; the bar only slides.
      },
    );
    return () => {
      unmounted = true;
      void unlisten?.().catch(() => {});
    };
  }, []);

  const startUpdate = () => {
    if (busy) return;
    setErrorText("");
    setReceived(0);
    setTotal(null);
    setPhase("downloading");
    downloadAndLaunchUpdate(prompt).then(
      () => setPhase("launching"),
      (error: unknown) => {
        const message = error instanceof Error ? error.message : "";
        setErrorText(message !== "" ? message : "更新失败，请稍后重试");
        setPhase("error");
      },
    );
  };

  const skip = () => {
    if (busy) return;
    setSkippedVersion(remote.version);
    onSkip();
  };

  const notes =
    remote.notes !== undefined && remote.notes !== ""
      ? remote.notes
      : force
        ? "此版本为强制更新，请下载安装后再使用。"
        : "建议更新以获得修复与新功能。也可稍后再说。";
  const progressLabel =
    phase === "launching" ? "正在启动安装程序…" : percent === null ? "正在下载更新…" : `正在下载更新… ${percent}%`;

  return (
    <div className="modal-overlay update-overlay" role="presentation">
      <div
        className="modal-panel update-panel"
        role="dialog"
        aria-label={force ? "必须升级" : "发现新版本"}
        onClick={(event) => event.stopPropagation()}
      >
        <h3 className="modal-title">{force ? "需要升级后才能继续使用" : "发现新版本"}</h3>
        <div className="update-body">
          <p>
            当前版本 <strong>{currentVersion}</strong> → 最新版本 <strong>{remote.version}</strong>
          </p>
          <p className="update-notes">{notes}</p>
          {force && <p className="update-force-hint">未完成升级前无法使用本应用。</p>}
          {busy && (
            <div className="update-progress-block" aria-live="polite">
              <p className="update-progress-label">{progressLabel}</p>
              <div className="update-progress-track">
                {percent === null ? (
                  <div className="update-progress-bar is-indeterminate" />
                ) : (
                  <div className="update-progress-bar" style={{ width: `${percent}%` }} />
                )}
              </div>
              <p className="update-progress-meta">
                {formatTransferSize(received)}
                {total !== null && ` / ${formatTransferSize(total)}`}
              </p>
            </div>
          )}
          {phase === "error" && errorText !== "" && (
            <p className="update-error" role="alert">
              {errorText}
            </p>
          )}
        </div>
        <div className="modal-actions">
          {!force && (
            <button type="button" className="ghost-btn" disabled={busy} onClick={skip}>
              跳过此版本
            </button>
          )}
          <button type="button" className="primary-btn" disabled={busy} onClick={startUpdate}>
            {phase === "error" ? "重试更新" : busy ? "请稍候…" : "立即更新"}
          </button>
        </div>
      </div>
    </div>
  );
}
