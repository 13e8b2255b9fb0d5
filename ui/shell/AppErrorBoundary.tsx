import { Component, type ErrorInfo, type ReactNode } from "react";
import { errorMessage } from "../host";

interface AppErrorBoundaryProps {
  children: ReactNode;
}

interface AppErrorBoundaryState {
  error: unknown;
}

/** Replaces the whole interface by an error screen once anything below it fails to render; only a reload resets it. */
export class AppErrorBoundary extends Component<AppErrorBoundaryProps, AppErrorBoundaryState> {
  override state: AppErrorBoundaryState = { error: null };

  static getDerivedStateFromError(error: unknown): AppErrorBoundaryState {
    return { error };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error("Papyra render error:", error, info.componentStack);
  }

  override render(): ReactNode {
    if (this.state.error === null) {
      return this.props.children;
    }
    return (
      <div className="app-shell error-shell">
        <h1>Papyra</h1>
        <p>界面加载出错：</p>
        <pre className="error-pre">{errorMessage(this.state.error)}</pre>
        <p className="hint">请完全退出后重新运行</p>
      </div>
    );
  }
}
