import { flushSync } from "react-dom";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import type { UpdatePrompt } from "./manifest";
import { answer, startUpdateServer, type UpdateServer } from "./testing/updateServer";
import { useUpdateCheck } from "./useUpdateCheck";

let host: HeadlessHost | undefined;
let root: Root | undefined;
let server: UpdateServer;
let manifestRequests = 0;

beforeEach(async () => {
  manifestRequests = 0;
  const manifest = answer(JSON.stringify({ version: "0.3.0", url: "http://127.0.0.1/a.exe" }));
  server = await startUpdateServer({
    "/papyra.json": (request, response) => {
      manifestRequests++;
      manifest(request, response);
    },
  });
});

afterEach(async () => {
  root?.unmount();
  root = undefined;
  await host?.stop();
  host = undefined;
  await server.close();
});

function Probe({ authed, seen }: { authed: boolean; seen: (prompt: UpdatePrompt | null) => void }) {
  seen(useUpdateCheck(authed).updatePrompt);
  return null;
}

describe("useUpdateCheck", () => {
  it("checks the built-in manifest address once the user is admitted, and once only", async () => {
    host = await startHeadlessHost({ updateManifestUrl: server.url("/papyra.json") });
    const seen = vi.fn<(prompt: UpdatePrompt | null) => void>();
    const mounted = createRoot(document.body.appendChild(document.createElement("div")));
    root = mounted;
    flushSync(() => mounted.render(<Probe authed={false} seen={seen} />));
    await new Promise((settle) => setTimeout(settle, 200));
    expect(manifestRequests).toBe(0);

    flushSync(() => mounted.render(<Probe authed={true} seen={seen} />));
    await vi.waitFor(() => expect(seen).toHaveBeenLastCalledWith(expect.objectContaining({ force: false })));
    flushSync(() => mounted.render(<Probe authed={true} seen={seen} />));
    expect(manifestRequests).toBe(1);
  });
});
