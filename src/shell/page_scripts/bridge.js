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

  const openEnvelope = (text) => {
    const envelope = JSON.parse(text);
    if ("error" in envelope) throw envelope.error;
    if ("channel" in envelope) return fetchChannel(envelope.channel);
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
