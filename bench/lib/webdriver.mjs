// A program under WebKitWebDriver through plain W3C requests (no client
// library), started on a private HOME. The program is started through a
// small wrapper that writes the wall-clock time in nanoseconds just before it
// becomes the program, so start-up is measured from the spawn itself.
import { spawn } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export function makeHome() {
  const home = mkdtempSync(join(tmpdir(), "papyra-bench-"));
  for (const dir of [".config", ".local/share", ".cache"]) mkdirSync(join(home, dir), { recursive: true });
  return home;
}

export async function removeHome(home) {
  // The web processes may still be writing their caches for a moment.
  for (let tries = 0; ; tries++) {
    try {
      rmSync(home, { recursive: true, force: true });
      return;
    } catch (error) {
      if (tries > 50) throw error;
      await sleep(100);
    }
  }
}

function freePort() {
  return new Promise((done) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

function parentOf(pid) {
  const text = readFileSync(`/proc/${pid}/stat`, "utf8");
  return Number(text.slice(text.lastIndexOf(")") + 2).split(" ")[1]);
}

function children(pid) {
  const found = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (parentOf(entry) === pid) found.push(Number(entry));
    } catch {
      // the process ended meanwhile
    }
  }
  return found;
}

function processTree(pid) {
  return [pid, ...children(pid).flatMap(processTree)];
}

/** One figure of a process's smaps_rollup, in KiB; 0 once the process is gone. */
function rollupKiB(pid, ...fields) {
  try {
    const text = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    return fields.reduce((sum, field) => sum + Number(new RegExp(`^${field}:\\s+(\\d+)`, "m").exec(text)[1]), 0);
  } catch {
    return 0;
  }
}

const pssKiB = (pid) => rollupKiB(pid, "Pss");
// The anonymous part alone: other programs mapping the same libraries at the
// time do not change it.
const anonymousPssKiB = (pid) => rollupKiB(pid, "Pss_Anon");
// Pages only this process maps. PSS also counts a share of the libraries'
// pages, which shrinks as other programs map the same libraries, so on a busy
// machine it moves by tens of MiB with what else runs.
const privateKiB = (pid) => rollupKiB(pid, "Private_Clean", "Private_Dirty");

function commandName(pid) {
  try {
    return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return null; // the process ended meanwhile
  }
}

/** MiB of a figure summed over the program's processes whose name starts with the prefix. */
function sumOf(pid, prefix, figureKiB) {
  return (
    processTree(pid)
      .filter((member) => commandName(member)?.startsWith(prefix))
      .reduce((sum, member) => sum + figureKiB(member), 0) / 1024
  );
}

const elementKey = "element-6066-11e4-a52e-4f735466cecf";

// Selectors starting with "/" are XPath (for matching on text), others CSS.
const locator = (selector) =>
  selector.startsWith("/") ? { using: "xpath", value: selector } : { using: "css selector", value: selector };

export async function launch(binary, home) {
  const port = await freePort();
  const spawnFile = join(home, `spawned-${port}`);
  const wrapper = join(home, `start-${port}.sh`);
  writeFileSync(wrapper, `#!/bin/sh\ndate +%s%N > '${spawnFile}'\nexec '${resolve(binary)}' "$@"\n`);
  chmodSync(wrapper, 0o755);
  const env = {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: join(home, ".config"),
    XDG_DATA_HOME: join(home, ".local/share"),
    XDG_CACHE_HOME: join(home, ".cache"),
  };
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: "ignore" });

  const request = async (method, path, body) => {
    const response = await fetch(`http://127.0.0.1:${port}${path}`, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const reply = await response.json();
    if (!response.ok) throw new Error(`${path}: ${JSON.stringify(reply.value)}`);
    return reply.value;
  };
  for (let tries = 0; ; tries++) {
    try {
      await request("GET", "/status");
      break;
    } catch (error) {
      if (tries > 400) throw error;
      await sleep(25);
    }
  }
  const { sessionId } = await request("POST", "/session", {
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: wrapper, args: ["--automation"] } } },
  });
  const session = `/session/${sessionId}`;
  const [pid] = children(driver.pid);
  const spawnedAt = () => {
    if (!existsSync(spawnFile)) throw new Error("the wrapper wrote no start time");
    return Number(BigInt(readFileSync(spawnFile, "utf8").trim()) / 1000n) / 1000;
  };

  const app = {
    pid,
    /** Wall-clock milliseconds at which the program was spawned. */
    spawnedAt,
    /** A raw command on the session, e.g. ("POST", "/timeouts", {...}). */
    command: (method, suffix, body) => request(method, `${session}${suffix}`, body),
    execute: (script, args = []) => request("POST", `${session}/execute/sync`, { script, args }),
    /** `script` ends by calling its last argument with the result. */
    executeAsync: (script, args = []) => request("POST", `${session}/execute/async`, { script, args }),
    async waitFor(script, timeoutMs = 30_000) {
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        const value = await app.execute(script);
        if (value) return value;
        if (Date.now() > deadline) throw new Error(`timed out waiting for: ${script}`);
        await sleep(10);
      }
    },
    async element(selector) {
      const found = await request("POST", `${session}/element`, locator(selector));
      const id = found[elementKey];
      if (typeof id !== "string") throw new Error(`no element for ${selector}: ${JSON.stringify(found)}`);
      return id;
    },
    async type(selector, text) {
      await request("POST", `${session}/element/${await app.element(selector)}/value`, { text });
    },
    async click(selector) {
      await request("POST", `${session}/element/${await app.element(selector)}/click`, {});
    },
    /** PSS of the program and its web processes, in MiB. */
    pssMiB: () => processTree(pid).reduce((sum, member) => sum + pssKiB(member), 0) / 1024,
    /** PSS in MiB of the processes in the program's tree whose name starts with `prefix`. */
    pssMiBOf: (prefix) => sumOf(pid, prefix, pssKiB),
    privateMiBOf: (prefix) => sumOf(pid, prefix, privateKiB),
    /** PSS in MiB of the program itself, its web and its network process, each in all and its anonymous part. */
    pssByProcess() {
      const parts = { program: [pid], web: [], network: [] };
      for (const member of processTree(pid).slice(1)) {
        const name = commandName(member) ?? "";
        if (name.startsWith("WebKitWebProces")) parts.web.push(member);
        else if (name.startsWith("WebKitNetworkPr")) parts.network.push(member);
      }
      const sum = (members, figureKiB) => members.reduce((total, member) => total + figureKiB(member), 0) / 1024;
      return Object.fromEntries(
        Object.entries(parts).map(([part, members]) => [part, { all: sum(members, pssKiB), anonymous: sum(members, anonymousPssKiB) }]),
      );
    },
    async close() {
      await request("DELETE", session).catch(() => {});
      driver.kill();
      await sleep(300);
    },
  };
  return app;
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
