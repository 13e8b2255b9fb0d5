// Other programs of the desktop, for journeys that bring files in from
// outside the window: a file manager's drag (a small GTK drag source driven
// with xdotool) and another program's clipboard (a small GTK clipboard owner).
import { execFile, spawn, type ChildProcess } from "node:child_process";
import { dirname, join } from "node:path";
import { promisify } from "node:util";
import { program } from "./app";

const run = promisify(execFile);
const helper = (name: string) => join(dirname(program ?? ""), "tests", name);

export async function xdotool(...args: string[]): Promise<string> {
  return (await run("xdotool", args, { timeout: 30_000 })).stdout.trim();
}

/** The screen position of the program's window, whose web view fills it. */
export async function windowOrigin(): Promise<[number, number]> {
  const window = (await xdotool("search", "--onlyvisible", "--name", "^纸莎簿")).split("\n")[0] ?? "";
  const geometry = await xdotool("getwindowgeometry", "--shell", window);
  const at = (name: string) => Number(new RegExp(`${name}=(\\d+)`).exec(geometry)?.[1]);
  return [at("X"), at("Y")];
}

async function startHelper(name: string, args: string[]): Promise<ChildProcess> {
  const child = spawn(helper(name), args, { stdio: ["ignore", "pipe", "inherit"] });
  await new Promise<void>((resolve, reject) => {
    child.stdout?.on("data", (data: Buffer) => data.toString().includes("ready") && resolve());
    child.once("exit", () => reject(new Error(`${name} ended early`)));
  });
  return child;
}

/** Drags with the mouse from one point of the screen to another and lets go, as a user's hand does. */
export async function dragWithMouse(from: [number, number], [x, y]: [number, number]): Promise<void> {
  const path = ["mousemove", String(from[0]), String(from[1]), "mousedown", "1"];
  for (let step = 1; step <= 20; step += 1) {
    path.push(
      "mousemove",
      String(Math.round(from[0] + ((x - from[0]) * step) / 20)),
      String(Math.round(from[1] + ((y - from[1]) * step) / 20)),
      "sleep",
      "0.03",
    );
  }
  for (let wiggle = 0; wiggle < 6; wiggle += 1) path.push("mousemove", String(x + (wiggle % 2)), String(y), "sleep", "0.1");
  await xdotool(...path, "mouseup", "1");
  await new Promise((resolve) => setTimeout(resolve, 500));
}

/** Drags the files from a file manager's window to that point of the screen and lets go. */
export async function dragFromOutside(to: [number, number], files: string[]): Promise<void> {
  const source = await startHelper("papyra-drag-source", files);
  try {
    await dragWithMouse([20, 20], to);
  } finally {
    source.kill();
  }
}

/** Another program owns the clipboard with these types and files' contents until the returned function is called. */
export async function offerOnClipboard(offers: Record<string, string>): Promise<() => void> {
  const owner = await startHelper(
    "papyra-clipboard-source",
    Object.entries(offers).map(([type, file]) => `${type}=${file}`),
  );
  return () => owner.kill();
}
