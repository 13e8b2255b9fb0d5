// Plain W3C WebDriver requests against WebKitWebDriver, for the benchmarks
// that drive the real program (no client library: bench/ has no packages).
import { spawn } from "node:child_process";
import { createServer } from "node:net";
import { join } from "node:path";

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function freePort() {
  return new Promise((resolve) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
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

/** Starts WebKitWebDriver on a free port with the program's HOME; resolves once it answers. */
export async function startDriver(home) {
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
      return { port, driver };
    } catch {
      await sleep(50);
    }
  }
  driver.kill();
  throw new Error("WebKitWebDriver did not start");
}

export async function newSession(port, binary) {
  const session = await webdriver(port, "POST", "/session", {
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args: ["--automation"] } } },
  });
  return session.sessionId;
}
