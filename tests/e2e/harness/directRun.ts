// Runs the program directly, without the driver, for starts that never reach
// a page of their own: a second start, or one that fails.
import { spawn } from "node:child_process";
import { program, programEnvironment, type LaunchOptions } from "./app";

export interface Ended {
  code: number | null;
  signal: NodeJS.Signals | null;
  stderr: string;
}

export async function runProgram(home: string, options: LaunchOptions = {}, timeoutMs = 20_000): Promise<Ended> {
  if (!program) throw new Error("PAPYRA_PROGRAM must name the test build of the program");
  const child = spawn(program, [], { env: programEnvironment(home, options, "direct"), stdio: ["ignore", "ignore", "pipe"] });
  let stderr = "";
  child.stderr.on("data", (chunk: Buffer) => (stderr += chunk.toString()));
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      child.kill("SIGKILL");
      reject(new Error(`the program did not end within ${timeoutMs} ms; stderr: ${stderr}`));
    }, timeoutMs);
    child.on("error", reject);
    child.on("close", (code, signal) => {
      clearTimeout(timer);
      resolve({ code, signal, stderr });
    });
  });
}
