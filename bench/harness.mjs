// What the benchmarks share: processes from /proc and plain W3C WebDriver
// requests (no client library), so a figure never depends on a driver's own
// overhead.
import { spawn } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";
import { createServer } from "node:net";
import { join } from "node:path";

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
export const clockTicks = 100; // USER_HZ on Linux
export const bootTime = Number(/btime (\d+)/.exec(readFileSync("/proc/stat", "utf8"))[1]);

export function freePort() {
  return new Promise((resolve) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

export function stat(pid) {
  const text = readFileSync(`/proc/${pid}/stat`, "utf8");
  const fields = text.slice(text.lastIndexOf(")") + 2).split(" ");
  return { ppid: Number(fields[1]), startTicks: Number(fields[19]) };
}

export function children(pid) {
  const found = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (stat(entry).ppid === pid) found.push(Number(entry));
    } catch {
      // the process ended meanwhile
    }
  }
  return found;
}

export function tree(pid) {
  return [pid, ...children(pid).flatMap(tree)];
}

export function pssKiB(pid) {
  try {
    return Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"))[1]);
  } catch {
    return 0;
  }
}

export async function webdriver(port, method, path, body) {
  const response = await fetch(`http://127.0.0.1:${port}${path}`, {
    method,
    headers: { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = await response.json();
  if (!response.ok) throw new Error(JSON.stringify(reply.value));
  return reply.value;
}

/**
 * Starts the program with automation under WebKitWebDriver on a HOME of its
 * own. `pid` is the program's process; `execute` runs a script in the page
 * (an async function body when `async` is set) and gives its value.
 */
export async function startSession(binary, home) {
  const port = await freePort();
  const env = {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: join(home, ".config"),
    XDG_DATA_HOME: join(home, ".local/share"),
    XDG_CACHE_HOME: join(home, ".cache"),
  };
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: "ignore" });
  for (let tries = 0; tries < 200; tries++) {
    try {
      await webdriver(port, "GET", "/status");
      break;
    } catch {
      await sleep(50);
    }
  }
  const session = await webdriver(port, "POST", "/session", {
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args: ["--automation"] } } },
  });
  const path = `/session/${session.sessionId}`;
  const [pid] = children(driver.pid);
  return {
    pid,
    execute: (script, args = [], { async = false } = {}) =>
      webdriver(port, "POST", `${path}/execute/${async ? "async" : "sync"}`, { script, args }),
    request: (method, suffix, body) => webdriver(port, method, `${path}${suffix}`, body),
    async stop() {
      await webdriver(port, "DELETE", path).catch(() => {});
      driver.kill();
      await sleep(200);
    },
  };
}
