// Links that should leave the app (target "_blank", or Ctrl/Shift-click) go
// to the system's default application instead of replacing the interface.
(() => {
  "use strict";
  if (!window.__PAPYRA__) return;
  const schemes = new Set(["http:", "https:", "mailto:", "tel:"]);

  window.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const target = event.target instanceof Element ? event.target : null;
    const anchor = target && target.closest("a[href]");
    if (!anchor || !anchor.href) return;
    if (anchor.target !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(anchor.href);
    } catch {
      return;
    }
    if (!schemes.has(url.protocol)) return;
    event.preventDefault();
    window.__PAPYRA__.invoke("plugin:opener|open_url", { url: url.href }).catch(() => {});
  });
})();
