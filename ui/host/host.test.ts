import { afterEach, describe, expect, it } from "vitest";
import { currentWindowLabel, invoke, isDesktopShell, listen, type HostEvent } from "./index";
import { installTestBridge, removeTestBridge } from "./testBridge";

afterEach(removeTestBridge);

async function rejection(promise: Promise<unknown>): Promise<unknown> {
  try {
    await promise;
  } catch (error) {
    return error;
  }
  throw new Error("expected a rejection");
}

describe("outside the desktop shell", () => {
  it("is not the desktop shell and every call rejects with a message string", async () => {
    expect(isDesktopShell()).toBe(false);
    expect(typeof (await rejection(invoke("plugin:app|version")))).toBe("string");
    expect(typeof (await rejection(listen("update-download-progress", () => {})))).toBe("string");
  });
});

describe("inside the desktop shell", () => {
  it("passes command, arguments and options through and returns the reply", async () => {
    const bridge = installTestBridge(async () => "0.2.1");
    const bytes = new Uint8Array([1, 2, 3]);
    expect(isDesktopShell()).toBe(true);
    expect(currentWindowLabel()).toBe("main");
    await expect(invoke<string>("plugin:app|version")).resolves.toBe("0.2.1");
    await invoke("plugin:fs|write_file", bytes, { headers: { path: "%2Ftmp%2Fa" } });
    expect(bridge.calls).toEqual([
      { cmd: "plugin:app|version", args: undefined, options: undefined },
      { cmd: "plugin:fs|write_file", args: bytes, options: { headers: { path: "%2Ftmp%2Fa" } } },
    ]);
  });

  it("rejects with the host's message string unchanged", async () => {
    installTestBridge(() => Promise.reject("Command plugin:x|y not allowed by ACL"));
    expect(await rejection(invoke("plugin:x|y"))).toBe("Command plugin:x|y not allowed by ACL");
  });

  it("listens with a registered callback and unlisten unregisters it", async () => {
    const bridge = installTestBridge(async (cmd) => (cmd === "plugin:event|listen" ? 42 : null));
    const received: HostEvent<{ downloaded: number }>[] = [];
    const unlisten = await listen<{ downloaded: number }>("update-download-progress", (event) => received.push(event));

    const [handlerId, callback] = [...bridge.callbacks][0] ?? [];
    expect(bridge.calls[0]).toEqual({
      cmd: "plugin:event|listen",
      args: { event: "update-download-progress", target: { kind: "Any" }, handler: handlerId },
      options: undefined,
    });
    callback?.({ event: "update-download-progress", id: 42, payload: { downloaded: 7 } });
    expect(received).toEqual([{ event: "update-download-progress", id: 42, payload: { downloaded: 7 } }]);

    await unlisten();
    expect(bridge.calls[1]).toEqual({
      cmd: "plugin:event|unlisten",
      args: { event: "update-download-progress", eventId: 42 },
      options: undefined,
    });
    expect(bridge.callbacks.size).toBe(0);
  });

  it("drops the callback when the host refuses the subscription", async () => {
    const bridge = installTestBridge(() => Promise.reject("Command plugin:event|listen not allowed by ACL"));
    expect(await rejection(listen("update-download-progress", () => {}))).toBe(
      "Command plugin:event|listen not allowed by ACL",
    );
    expect(bridge.callbacks.size).toBe(0);
  });
});
