export type { InvokeArgs, InvokeOptions, PapyraBridge } from "./bridge";
export { transformCallback, unregisterCallback } from "./callbacks";
export { assetUrl, mediaFileUrl } from "./assetUrl";
export { onCloseRequested } from "./closeRequest";
export { currentWindowLabel } from "./currentWindowLabel";
export { errorMessage } from "./errorMessage";
export { invoke } from "./invoke";
export { isDesktopShell } from "./isDesktopShell";
export { listen, type HostEvent, type UnlistenFn } from "./listen";
