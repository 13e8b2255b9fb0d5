// The program's own process among those of a journey, found by its binary
// and its HOME, for journeys that end it the hard way (a crash, a kill).
import { readFileSync, readdirSync, realpathSync } from "node:fs";
import { program } from "./app";

function environment(pid: string): string[] {
  try {
    return readFileSync(`/proc/${pid}/environ`, "utf8").split("\0");
  } catch {
    return [];
  }
}

function binary(pid: string): string | null {
  try {
    return realpathSync(`/proc/${pid}/exe`);
  } catch {
    return null;
  }
}

/** The pid of the program running on `home`; throws when there is none. */
export function programPid(home: string): number {
  if (!program) throw new Error("PAPYRA_PROGRAM must name the test build of the program");
  const wanted = realpathSync(program);
  const found = readdirSync("/proc").filter(
    (entry) => /^\d+$/.test(entry) && binary(entry) === wanted && environment(entry).includes(`HOME=${home}`),
  );
  if (found.length !== 1) throw new Error(`expected one program on ${home}, found ${found.length}`);
  return Number(found[0]);
}

/** Ends the program at once, as a crash or a power cut would: nothing it holds in memory is written. */
export function killProgram(home: string): void {
  process.kill(programPid(home), "SIGKILL");
}
