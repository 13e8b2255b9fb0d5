// Fills the window until the run is admitted: creates the account on the
// first run, asks for it on every later one.
import { useEffect, useState, type FormEvent } from "react";
import { FormField } from "../common/FormField";
import { brandMarkImage, loginBackgroundImage } from "../common/images";
import { errorMessage } from "../host";
import { createAuthAccount, hasAuthAccount, verifyLogin } from "./authAccount";

export interface LoginScreenProps {
  onSuccess: () => void;
}

export function LoginScreen({ onSuccess }: LoginScreenProps) {
  const [checking, setChecking] = useState(true);
  const [setupMode, setSetupMode] = useState(false);
  const [username, setUsername] = useState("");
  const [password, setPassword] = useState("");
  const [confirm, setConfirm] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    const targets = [document.documentElement, document.body];
    for (const target of targets) target.classList.add("login-mode");
    return () => {
      for (const target of targets) target.classList.remove("login-mode");
    };
  }, []);

  useEffect(() => {
    let mounted = true;
    hasAuthAccount().then(
      (exists) => {
        if (!mounted) return;
        setSetupMode(!exists);
        setChecking(false);
      },
      (failure: unknown) => {
        if (!mounted) return;
        setError(errorMessage(failure));
        setChecking(false);
      },
    );
    return () => {
      mounted = false;
    };
  }, []);

  async function submit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    setError(null);
    setBusy(true);
    try {
      if (setupMode) {
        if (password !== confirm) {
          setError("两次输入的密码不一致");
          return;
        }
        await createAuthAccount(username, password);
        onSuccess();
      } else {
        if (!(await verifyLogin(username, password))) {
          setError("用户名或密码不正确");
          return;
        }
        onSuccess();
      }
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setBusy(false);
    }
  }

  return (
    <div className="login-screen" style={{ backgroundImage: `url("${loginBackgroundImage}")` }}>
      <div className="login-card">
        <div className="login-brand-compact">
          <img className="login-app-icon" src={brandMarkImage} alt="" />
          <span className="login-title-inline">纸莎簿</span>
        </div>
        {checking ? (
          <p className="login-hint">正在检查账号…</p>
        ) : (
          <form className="login-form" onSubmit={submit}>
            <p className="login-subtitle-compact">{setupMode ? "首次使用，请设置账号" : "登录"}</p>
            <FormField
              label="用户名"
              type="text"
              placeholder="用户名"
              autoComplete="username"
              autoFocus
              required
              value={username}
              onChange={(event) => setUsername(event.target.value)}
            />
            <FormField
              label="密码"
              type="password"
              placeholder="密码"
              autoComplete={setupMode ? "new-password" : "current-password"}
              required
              minLength={4}
              value={password}
              onChange={(event) => setPassword(event.target.value)}
            />
            {setupMode && (
              <FormField
                label="确认"
                type="password"
                placeholder="再次输入密码"
                autoComplete="new-password"
                required
                minLength={4}
                value={confirm}
                onChange={(event) => setConfirm(event.target.value)}
              />
            )}
            {error !== null && <p className="login-error">{error}</p>}
            <button type="submit" className="primary-btn login-submit" disabled={busy}>
              {busy ? "请稍候…" : setupMode ? "创建并进入" : "进入"}
            </button>
          </form>
        )}
      </div>
    </div>
  );
}
