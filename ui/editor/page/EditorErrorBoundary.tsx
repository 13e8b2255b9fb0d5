// Keeps a failure inside the page editor from taking the page with it: the
// header and the backlinks stay usable, and retrying builds a new editor.
import { Component, type ErrorInfo, type ReactNode } from "react";

interface Props {
  children: ReactNode;
  onRetry?: () => void;
}

interface State {
  error: Error | null;
}

export class EditorErrorBoundary extends Component<Props, State> {
  override state: State = { error: null };

  static getDerivedStateFromError(error: unknown): State {
    return { error: error instanceof Error ? error : new Error(String(error)) };
  }

  override componentDidCatch(error: Error, info: ErrorInfo) {
    console.error("Editor error:", error, info.componentStack);
  }

  private retry = () => {
    this.setState({ error: null });
    this.props.onRetry?.();
  };

  override render() {
    if (this.state.error === null) return this.props.children;
    return (
      <div className="editor-error">
        <p>编辑器加载失败：{this.state.error.message}</p>
        <button type="button" className="ghost-btn" onClick={this.retry}>
          重试
        </button>
      </div>
    );
  }
}
