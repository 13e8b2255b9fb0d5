export interface FatalErrorShellProps {
  message: string;
}

/** The whole interface after a start-up failure, or outside the desktop shell; only a reload leaves it. */
export function FatalErrorShell({ message }: FatalErrorShellProps) {
  return (
    <div className="app-shell error-shell">
      <h1>Papyra</h1>
      <p>{message}</p>
      <p className="hint">若权限或数据库报错，请完全退出后重新运行</p>
    </div>
  );
}
