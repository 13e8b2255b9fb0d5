// The page's only way to the host. It runs before any page script; the
// invoke key lives in this closure alone, so a script that is not the
// program's own (an injected frame, a page from elsewhere) cannot call.
(() => {
  "use strict";
  if (window.__PAPYRA__ || !window.webkit || !window.webkit.messageHandlers.papyra) return;

  const invokeKey = "__PAPYRA_INVOKE_KEY__";
  const ipcOrigin = "ipc://localhost";
  const post = window.webkit.messageHandlers.papyra.postMessage.bind(window.webkit.messageHandlers.papyra);
  const callbacks = new Map();
  let nextCallbackId = 1;

  const fetchChannel = async (id) => {
    const response = await fetch(`${ipcOrigin}/__channel__/${encodeURIComponent(id)}`, {
      headers: { "Papyra-Invoke-Key": invokeKey },
    });
    if (!response.ok) throw await response.text();
    return response.arrayBuffer();
  };

  // A long array (the whole page list) comes in pieces of whole elements,
  // handed over while the host still writes the rest. A few are asked for
  // ahead, so each leaves as soon as it is written, and each is parsed as it
  // arrives. An answer that is no array ends the list: {"end": true} past
  // the last piece, {"error": …} when the rest could not be written.
  const piecesAhead = 8;
  const fetchPieces = (id) =>
    new Promise((resolve, reject) => {
      const parts = [];
      let end = Infinity; // the first index past the last piece, once known
      let received = 0;
      let next = 0;
      let settled = false;
      const fail = (reason) => {
        if (settled) return;
        settled = true;
        reject(reason);
      };
      const ask = () => {
        const index = next++;
        post(JSON.stringify({ piece: id, index, key: invokeKey })).then((text) => {
          if (settled || index >= end) return;
          if (typeof text !== "string") return fail("the reply is no longer available");
          const value = JSON.parse(text);
          if (!Array.isArray(value)) {
            if ("error" in value) return fail(value.error);
            end = index;
          } else {
            parts[index] = value;
            received++;
            if (next < end) ask();
          }
          if (received === end) {
            settled = true;
            resolve(parts.flat());
          }
        }, fail);
      };
      for (let ahead = 0; ahead < piecesAhead; ahead++) ask();
    });

  // Files the shell hands over (a drop or a paste from outside the page)
  // arrive as names and types, with a parked body for a file made in memory.
  // A file on the disk comes as an id: the page gets an empty File in its
  // place and has the host copy the file by that id, so its bytes never
  // travel into the page and back.
  const handedOnDisk = new WeakMap();
  const handedFiles = (list) =>
    Promise.all(
      list.map(async (file) => {
        if (typeof file.handed !== "string") {
          return new File([await fetchChannel(file.channel)], file.name, { type: file.type });
        }
        const placeholder = new File([], file.name, { type: file.type });
        handedOnDisk.set(placeholder, Object.freeze({ id: file.handed, size: file.size }));
        return placeholder;
      }),
    );
  const handedFile = (file) => handedOnDisk.get(file) || null;

  const transferOf = (files) => {
    const data = new DataTransfer();
    for (const file of files) data.items.add(file);
    return data;
  };

  // Called by the host (never by page code) when files from another program
  // are dropped at a point of the view: the page sees the drop a web view
  // that delivers files gives it, refused where no handler accepts it.
  const filesDropped = async (drop) => {
    const files = await handedFiles(drop.files);
    const target = document.elementFromPoint(drop.x, drop.y) || document.body;
    const init = { bubbles: true, cancelable: true, composed: true, clientX: drop.x, clientY: drop.y };
    const accepted = !target.dispatchEvent(new DragEvent("dragover", { ...init, dataTransfer: transferOf(files) }));
    target.dispatchEvent(new DragEvent(accepted ? "drop" : "dragleave", { ...init, dataTransfer: transferOf(files) }));
  };

  // WebKitGTK gives a paste of copied files or of an image neither the files
  // nor the image: such a paste into editable content is held back while
  // the host reads the clipboard, then dispatched again with what it holds.
  // Only the user's own paste reads the clipboard: a script's event is
  // untrusted, as are the ones dispatched here, which pass by.
  const pasteWithoutFiles = (event) =>
    event.isTrusted &&
    event.target instanceof Element &&
    event.target.closest("[contenteditable]")?.isContentEditable === true &&
    event.clipboardData !== null &&
    event.clipboardData.files.length === 0 &&
    (event.clipboardData.types.length === 0 || event.clipboardData.types.includes("text/uri-list"));

  const pasteText = (target, text) => {
    const data = new DataTransfer();
    data.setData("text/plain", text);
    const unhandled = target.dispatchEvent(new ClipboardEvent("paste", { bubbles: true, cancelable: true, clipboardData: data }));
    if (unhandled) document.execCommand("insertText", false, text);
  };

  const pasteHandedFiles = async (target, text) => {
    const response = await fetch(`${ipcOrigin}/__clipboard_files__`, { headers: { "Papyra-Invoke-Key": invokeKey } });
    if (!response.ok) return;
    const clipboard = await response.json();
    const files = await handedFiles(clipboard.files);
    if (files.length > 0) {
      const clipboardData = transferOf(files);
      target.dispatchEvent(new ClipboardEvent("paste", { bubbles: true, cancelable: true, clipboardData }));
      return;
    }
    const fallback = text || clipboard.text || "";
    if (fallback !== "") pasteText(target, fallback);
  };

  window.addEventListener(
    "paste",
    (event) => {
      if (!pasteWithoutFiles(event)) return;
      // The text is readable only while the event runs.
      const text = event.clipboardData.getData("text/plain");
      event.preventDefault();
      event.stopImmediatePropagation();
      void pasteHandedFiles(event.target, text).catch(() => {});
    },
    true,
  );

  const openEnvelope = (text) => {
    const envelope = JSON.parse(text);
    if ("error" in envelope) throw envelope.error;
    if ("channel" in envelope) return fetchChannel(envelope.channel);
    if ("rows" in envelope) return fetchPieces(envelope.rows);
    return envelope.ok;
  };

  const invokeWithBytes = async (cmd, body, headers) => {
    const response = await fetch(`${ipcOrigin}/${encodeURIComponent(cmd)}`, {
      method: "POST",
      body,
      headers: { ...headers, "Papyra-Invoke-Key": invokeKey },
    });
    return openEnvelope(await response.text());
  };

  const invoke = (cmd, args = {}, options = {}) => {
    if (args instanceof ArrayBuffer || ArrayBuffer.isView(args)) {
      return invokeWithBytes(cmd, args, options.headers || {});
    }
    return post(JSON.stringify({ cmd, args, key: invokeKey })).then(openEnvelope);
  };

  const transformCallback = (callback, once = false) => {
    const id = nextCallbackId++;
    callbacks.set(id, { callback, once });
    return id;
  };

  const unregisterCallback = (id) => {
    callbacks.delete(id);
  };

  // The interface's answer to a close request: it writes what is pending
  // and settles when that is done.
  let closeRequestHandler = null;
  const setCloseRequestHandler = (handler) => {
    closeRequestHandler = typeof handler === "function" ? handler : null;
  };

  // Called by the host (never by page code) when the window is asked to close.
  const closeRequested = async () => {
    if (closeRequestHandler) await closeRequestHandler();
  };

  // Called by the host (never by page code) to deliver events.
  const runCallback = (id, value) => {
    const entry = callbacks.get(id);
    if (!entry) return;
    if (entry.once) callbacks.delete(id);
    entry.callback(value);
  };

  Object.defineProperty(window, "__PAPYRA__", {
    value: Object.freeze({
      invoke,
      transformCallback,
      unregisterCallback,
      runCallback,
      setCloseRequestHandler,
      closeRequested,
      filesDropped,
      handedFile,
      // Where the player loads stored audio and video from (empty: nowhere).
      mediaBase: "__PAPYRA_MEDIA_BASE__",
      metadata: Object.freeze({
        windowLabel: "__PAPYRA_WINDOW_LABEL__",
        webviewLabel: "__PAPYRA_WEBVIEW_LABEL__",
      }),
    }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
