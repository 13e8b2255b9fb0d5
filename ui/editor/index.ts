export { EditorErrorBoundary } from "./page/EditorErrorBoundary";
export { editorBridge } from "./page/editorBridge";
export { outlineBridge } from "./page/outlineBridge";
export { PageEditor, type PageEditorProps } from "./page/PageEditor";
export { pageLinkBridge } from "./page/pageLinkBridge";
export { parseEditorContent } from "./page/parseEditorContent";
export * from "./schema";
