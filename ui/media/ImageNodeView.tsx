import { NodeViewWrapper, type ReactNodeViewProps } from "@tiptap/react";
import { useEffect, useState } from "react";
import { deleteBlockWithFile } from "./deleteBlock";
import { imageFileName, releaseImageUrl, resolveImageUrl, storedImagePath } from "./imageUrls";
import { downloadStoredFile } from "./storedFileActions";

type Status = "loading" | "ready" | "error";

/** Shows an image block from its stored file, with "下载" and "删除" above it. */
export function ImageNodeView({ node, selected, editor, getPos }: ReactNodeViewProps) {
  const path = storedImagePath(node.attrs);
  const [url, setUrl] = useState("");
  const [status, setStatus] = useState<Status>("loading");

  useEffect(() => {
    if (path === "") {
      setUrl("");
      setStatus("error");
      return;
    }
    let current = true;
    setStatus("loading");
    resolveImageUrl(path).then(
      (resolved) => {
        if (!current) return;
        setUrl(resolved);
        setStatus(resolved === "" ? "error" : "ready");
      },
      () => {
        if (current) setStatus("error");
      },
    );
    return () => {
      current = false;
      releaseImageUrl(path);
    };
  }, [path]);

  const remove = () =>
    deleteBlockWithFile({
      message: "确定删除这张图片？应用内的文件副本也会删除。",
      title: "删除图片",
      path,
      editor,
      getPos,
      nodeSize: node.nodeSize,
    });

  const alt = node.attrs["alt"];
  return (
    <NodeViewWrapper
      as="figure"
      className={selected ? "note-image-wrap is-selected" : "note-image-wrap"}
      data-drag-handle=""
      contentEditable={false}
    >
      {path !== "" && (
        <div className="note-image-toolbar">
          <button type="button" className="note-media-action" onClick={() => void downloadStoredFile(path, imageFileName(path))}>
            下载
          </button>
          <button type="button" className="note-media-action danger" onClick={() => void remove()}>
            删除
          </button>
        </div>
      )}
      {status === "ready" ? (
        <img
          className="note-image"
          src={url}
          alt={alt === null || alt === undefined ? "" : String(alt)}
          draggable={false}
          onError={() => setStatus("error")}
        />
      ) : (
        <div className="note-image-placeholder">
          {path === "" ? "无效图片" : status === "loading" ? "加载图片…" : "图片加载失败"}
        </div>
      )}
    </NodeViewWrapper>
  );
}
