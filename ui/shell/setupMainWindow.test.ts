import { afterEach, describe, expect, it } from "vitest";
import { installTestBridge, removeTestBridge } from "../host/testBridge";
import { setupMainWindow } from "./setupMainWindow";

afterEach(removeTestBridge);

const expectedCalls = [
  { cmd: "plugin:window|set_decorations", args: { label: "main", value: true } },
  { cmd: "plugin:window|set_resizable", args: { label: "main", value: true } },
  { cmd: "plugin:window|set_min_size", args: { label: "main", value: { Logical: { width: 900, height: 600 } } } },
  { cmd: "plugin:window|set_max_size", args: { label: "main", value: null } },
  { cmd: "plugin:window|set_size", args: { label: "main", value: { Logical: { width: 1200, height: 800 } } } },
  { cmd: "plugin:window|center", args: { label: "main" } },
  { cmd: "plugin:window|maximize", args: { label: "main" } },
];

describe("setupMainWindow", () => {
  it("sends the seven commands in order, each after the previous answered", async () => {
    let inFlight = 0;
    let maxInFlight = 0;
    const bridge = installTestBridge(async () => {
      inFlight += 1;
      maxInFlight = Math.max(maxInFlight, inFlight);
      await new Promise((resolve) => setTimeout(resolve, 1));
      inFlight -= 1;
      return null;
    });
    await setupMainWindow();
    expect(bridge.calls.map(({ cmd, args }) => ({ cmd, args }))).toEqual(expectedCalls);
    expect(maxInFlight).toBe(1);
  });

  it.each([1, 4, 7])("stops silently after a failure of step %i", async (failingStep) => {
    const bridge = installTestBridge(async (cmd) => {
      if (cmd === expectedCalls[failingStep - 1]?.cmd) throw "Command not allowed by ACL";
      return null;
    });
    await expect(setupMainWindow()).resolves.toBeUndefined();
    expect(bridge.calls.map(({ cmd }) => cmd)).toEqual(expectedCalls.slice(0, failingStep).map(({ cmd }) => cmd));
  });
});
