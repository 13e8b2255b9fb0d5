// The driver starts the program itself, so its exit status is out of reach;
// a small wrapper runs the program and leaves the status in a file.
import { chmodSync, existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

export function wrapProgramRecordingExit(home: string, program: string): { wrapper: string; statusFile: string } {
  const wrapper = join(home, "papyra-wrapper.sh");
  const statusFile = join(home, "exit-status");
  writeFileSync(wrapper, `#!/bin/sh\n"${program}" "$@"\necho $? > "${statusFile}"\n`);
  chmodSync(wrapper, 0o755);
  return { wrapper, statusFile };
}

export async function waitForExitStatus(statusFile: string, timeoutMs = 15_000): Promise<number> {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (existsSync(statusFile)) {
      const text = readFileSync(statusFile, "utf8").trim();
      if (text !== "") return Number(text);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error("the program did not exit");
}
