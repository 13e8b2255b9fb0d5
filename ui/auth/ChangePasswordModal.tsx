// The account dialog. It stays mounted while closed, so what was typed in
// the user-name field survives between openings; the password fields are
// emptied each time it opens.
import { useLayoutEffect, useState, type FormEvent } from "react";
import { FormField } from "../common/FormField";
import { ModalFrame } from "../common/ModalFrame";
import { errorMessage } from "../host";
import { getAuthAccount, updateAuthAccount } from "./authAccount";

export interface ChangePasswordModalProps {
  open: boolean;
  onClose: () => void;
}

export function ChangePasswordModal({ open, onClose }: ChangePasswordModalProps) {
  const [username, setUsername] = useState("");
  const [currentPassword, setCurrentPassword] = useState("");
  const [newPassword, setNewPassword] = useState("");
  const [confirm, setConfirm] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [success, setSuccess] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  function clearPasswords() {
    setCurrentPassword("");
    setNewPassword("");
    setConfirm("");
  }

  // Before the dialog is painted, so it never shows the last opening's
  // passwords or messages.
  useLayoutEffect(() => {
    if (!open) return;
    setError(null);
    setSuccess(null);
    clearPasswords();
    let mounted = true;
    getAuthAccount().then(
      (account) => {
        if (mounted && account !== null) setUsername(account.username);
      },
      () => {
        // The field then keeps what it held; the save reports any real problem.
      },
    );
    return () => {
      mounted = false;
    };
  }, [open]);

  if (!open) return null;

  async function submit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    setError(null);
    setSuccess(null);
    if (newPassword !== confirm) {
      setError("两次输入的新密码不一致");
      return;
    }
    setBusy(true);
    try {
      await updateAuthAccount(currentPassword, username, newPassword);
      setSuccess("账号信息已更新");
      clearPasswords();
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setBusy(false);
    }
  }

  return (
    <ModalFrame label="修改密码" title="修改用户名和密码" panelClassName="change-password-panel" onClose={onClose}>
      <form className="login-form compact" onSubmit={submit}>
        <FormField
          label="用户名"
          type="text"
          required
          value={username}
          onChange={(event) => setUsername(event.target.value)}
        />
        <FormField
          label="当前密码"
          type="password"
          autoComplete="current-password"
          required
          value={currentPassword}
          onChange={(event) => setCurrentPassword(event.target.value)}
        />
        <FormField
          label="新密码"
          type="password"
          autoComplete="new-password"
          required
          minLength={4}
          value={newPassword}
          onChange={(event) => setNewPassword(event.target.value)}
        />
        <FormField
          label="确认新密码"
          type="password"
          autoComplete="new-password"
          required
          minLength={4}
          value={confirm}
          onChange={(event) => setConfirm(event.target.value)}
        />
        {error !== null && <p className="login-error">{error}</p>}
        {success !== null && <p className="login-success">{success}</p>}
        <div className="modal-actions">
          <button type="button" className="ghost-btn" onClick={onClose}>
            关闭
          </button>
          <button type="submit" className="primary-btn" disabled={busy}>
            {busy ? "保存中…" : "保存"}
          </button>
        </div>
      </form>
    </ModalFrame>
  );
}
