import { NodeViewWrapper, type ReactNodeViewProps } from "@tiptap/react";
import { useCallback, useState } from "react";
import { deleteBlockWithFile } from "./deleteBlock";
import { imageFileName, imageUrlsFor, storedImagePath } from "./imageUrls";
import { downloadStoredFile } from "./storedFileActions";

type Status = "ready" | "error";

/** Shows an image block from its stored file, with "下载" and "删除" above it. */
export function ImageNodeView({ node, selected, editor, getPos }: ReactNodeViewProps) {
  const path = storedImagePath(node.attrs);
  const urls = imageUrlsFor(path);
  // Loading is the web view's; only how many of the URLs failed is kept, per path.
  const [failures, setFailures] = useState<{ path: string; count: number }>({ path: "", count: 0 });
  const failed = failures.path === path ? failures.count : 0;
  const url = urls[failed] ?? "";
  const status: Status = url === "" ? "error" : "ready";

  const remove = () =>
    deleteBlockWithFile({
      message: "确定删除这张图片？应用内的文件副本也会删除。",
      title: "删除图片",
      path,
      editor,
      getPos,
      nodeSize: node.nodeSize,
    });

  const releaseOnUnmount = useReleasedImage();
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
          ref={releaseOnUnmount}
          className="note-image"
          src={url}
          alt={alt === null || alt === undefined ? "" : String(alt)}
          draggable={false}
          onError={() => setFailures({ path, count: failed + 1 })}
        />
      ) : (
        <div className="note-image-placeholder">
          {path === "" ? "无效图片" : "图片加载失败"}
        </div>
      )}
    </NodeViewWrapper>
  );
}

/**
 * A ref that empties the image's `src` when React lets go of the element.
 * The web view keeps a removed image's pixels (encoded and decoded) as long
 * as the element lives, and the element lives until the script engine next
 * collects garbage, which after leaving a page of large images can be long;
 * without a source it holds nothing.
 */
function useReleasedImage(): (image: HTMLImageElement | null) => void {
  return useCallback((image: HTMLImageElement | null) => {
    if (image === null) return;
    return () => image.removeAttribute("src");
  }, []);
}
