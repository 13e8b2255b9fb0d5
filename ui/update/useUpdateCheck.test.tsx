import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { eventually, pause } from "../test/drivers";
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
  await act(async () => root?.unmount());
  root = undefined;
  document.body.innerHTML = "";
  await host?.stop();
  host = undefined;
  await server.close();
});

function Probe({ authed, seen }: { authed: boolean; seen: (prompt: UpdatePrompt | null) => void }) {
  seen(useUpdateCheck(authed).updatePrompt);
  return null;
}

describe("useUpdateCheck", () => {
  // Outside strict mode, so that the one check of a run is countable.
  it("checks the built-in manifest address once the user is admitted, and once only", async () => {
    host = await startHeadlessHost({ updateManifestUrl: server.url("/papyra.json") });
    const seen = vi.fn<(prompt: UpdatePrompt | null) => void>();
    const mounted = createRoot(document.body.appendChild(document.createElement("div")));
    root = mounted;
    await act(async () => mounted.render(<Probe authed={false} seen={seen} />));
    await pause(200);
    expect(manifestRequests).toBe(0);

    await act(async () => mounted.render(<Probe authed={true} seen={seen} />));
    await eventually(() => expect(seen).toHaveBeenLastCalledWith(expect.objectContaining({ force: false })));
    await act(async () => mounted.render(<Probe authed={true} seen={seen} />));
    expect(manifestRequests).toBe(1);
  });
});
