import { NodeViewWrapper, type ReactNodeViewProps } from "@tiptap/react";
import { useEffect, useRef, useState, type MouseEvent, type ReactNode } from "react";
import { attachmentBadge, attachmentMediaKind, mediaUrlForPath } from "./attachmentKinds";
import { deleteBlockWithFile } from "./deleteBlock";
import { formatFileSize } from "./formatFileSize";
import { downloadStoredFile, openWithSystemApp } from "./storedFileActions";

function textAttr(value: unknown, fallback: string): string {
  return value === null || value === undefined ? fallback : String(value);
}

// Action buttons act alone: no default, and the block is neither selected nor dragged.
function action(run: () => void) {
  return (event: MouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
    run();
  };
}

/**
 * The editor listens on its own element, which lies between the player and
 * React's root; only a native listener next to the player keeps its controls
 * from selecting or dragging the block.
 */
function usePlayerEventsKeptInside() {
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const player = ref.current;
    if (player === null) return;
    const stop = (event: Event) => event.stopPropagation();
    const types = ["click", "mousedown", "pointerdown"];
    for (const type of types) player.addEventListener(type, stop);
    return () => {
      for (const type of types) player.removeEventListener(type, stop);
    };
  });
  return ref;
}

/** Shows an attachment block: a player for audio and video, else a card that opens the file. */
export function AttachmentNodeView({ node, selected, editor, getPos }: ReactNodeViewProps) {
  const path = textAttr(node.attrs["filePath"], "");
  const name = textAttr(node.attrs["fileName"], "附件");
  const mimeType = textAttr(node.attrs["mimeType"], "");
  const size = Number(node.attrs["fileSize"] ?? 0);
  const kind = attachmentMediaKind(name, mimeType);
  const mediaUrl = kind !== null && path !== "" ? mediaUrlForPath(path) : "";
  // A player that reports an error gives way to the card for good.
  const [playFailed, setPlayFailed] = useState(false);
  const playerWrapRef = usePlayerEventsKeptInside();

  const badge = <span className="note-attachment-icon">{attachmentBadge(name, kind)}</span>;
  const sizeLabel = size > 0 ? <span className="note-attachment-size">{formatFileSize(size)}</span> : null;
  const remove = () =>
    deleteBlockWithFile({
      message: `确定删除「${name}」？应用内的文件副本也会删除。`,
      title: "删除附件",
      path,
      editor,
      getPos,
      nodeSize: node.nodeSize,
    });
  const actions = (
    <div className="note-attachment-actions">
      {kind !== null && (
        <button
          type="button"
          className="note-attachment-action"
          title="用系统播放器打开"
          onClick={action(() => void openWithSystemApp(path))}
        >
          外开
        </button>
      )}
      <button
        type="button"
        className="note-attachment-action"
        title="另存为"
        onClick={action(() => void downloadStoredFile(path, name))}
      >
        下载
      </button>
      <button type="button" className="note-attachment-action danger" title="删除附件" onClick={action(() => void remove())}>
        删除
      </button>
    </div>
  );
  const wrapperClass = (classes: string) => (selected ? `${classes} is-selected` : classes);
  const wrap = (classes: string, children: ReactNode) => (
    <NodeViewWrapper className={wrapperClass(classes)} data-drag-handle="" contentEditable={false}>
      {children}
    </NodeViewWrapper>
  );

  if (kind !== null && mediaUrl !== "" && !playFailed) {
    const Player = kind; // "audio" or "video", the element itself
    return wrap(
      `note-attachment note-attachment-media note-attachment-${kind}`,
      <>
        <div className="note-attachment-media-header">
          {badge}
          <span className="note-attachment-meta">
            <span className="note-attachment-name">{name}</span>
            {sizeLabel}
          </span>
          {actions}
        </div>
        <div className="note-attachment-player-wrap" ref={playerWrapRef}>
          <Player
            className={kind === "video" ? "note-attachment-player note-attachment-video" : "note-attachment-player"}
            controls
            preload="metadata"
            src={mediaUrl}
            onError={() => setPlayFailed(true)}
          />
        </div>
      </>,
    );
  }

  return wrap(
    "note-attachment",
    <>
      <button type="button" className="note-attachment-main" onClick={action(() => void openWithSystemApp(path))}>
        {badge}
        <span className="note-attachment-meta">
          <span className="note-attachment-name">{name}</span>
          {sizeLabel}
          {kind !== null && playFailed && <span className="note-attachment-size">内嵌播放失败，可点击用系统打开</span>}
        </span>
      </button>
      {actions}
    </>,
  );
}
