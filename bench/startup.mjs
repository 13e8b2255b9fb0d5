#!/usr/bin/env node
// Start-up and memory of Papyra against a trivial page on the same toolkit.
// Each program is started RUNS times through WebKitWebDriver (plain W3C
// requests, no client library) on the current display. Printed per program:
// milliseconds from process start to the page's first script (the
// navigation's domInteractive, after which module scripts run) and to its
// first contentful paint, and the PSS of the whole process tree two seconds
// after start; then the ratios against the targets.
//
// Usage: xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- \
//          node bench/startup.mjs build/papyra-automation build/bench/bench_trivial_page
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { bootTime, clockTicks, pssKiB, sleep, startSession, stat, tree } from "./harness.mjs";

const [program, baseline] = process.argv.slice(2);
const runs = Number(process.env.RUNS ?? 5);
if (!program || !baseline) {
  console.error("usage: node bench/startup.mjs PAPYRA_TEST_BUILD BASELINE_PROGRAM");
  process.exit(2);
}

async function measureOnce(binary, home) {
  const app = await startSession(binary, home);
  try {
    const startedAt = (bootTime + stat(app.pid).startTicks / clockTicks) * 1000;
    let timing;
    for (let tries = 0; tries < 200 && !timing; tries++) {
      const value = await app.execute(
        `const nav = performance.getEntriesByType("navigation")[0];
         const paint = performance.getEntriesByType("paint").find((e) => e.name === "first-contentful-paint");
         return nav && paint ? { origin: performance.timeOrigin, script: nav.domInteractive, paint: paint.startTime } : null;`,
      );
      if (value) timing = value;
      else await sleep(25);
    }
    const wait = startedAt + 2000 - Date.now();
    if (wait > 0) await sleep(wait);
    const pss = tree(app.pid).reduce((sum, member) => sum + pssKiB(member), 0);
    if (!timing) throw new Error(`${binary} painted nothing`);
    return {
      firstScript: timing.origin + timing.script - startedAt,
      firstPaint: timing.origin + timing.paint - startedAt,
      pssMiB: pss / 1024,
    };
  } finally {
    await app.stop();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function measure(binary) {
  const home = mkdtempSync(join(tmpdir(), "papyra-bench-"));
  for (const dir of [".config", ".local/share", ".cache"]) mkdirSync(join(home, dir), { recursive: true });
  try {
    await measureOnce(binary, home); // first start creates the database; users start on an existing one
    const samples = [];
    for (let i = 0; i < runs; i++) samples.push(await measureOnce(binary, home));
    return {
      firstScript: median(samples.map((s) => s.firstScript)),
      firstPaint: median(samples.map((s) => s.firstPaint)),
      pssMiB: median(samples.map((s) => s.pssMiB)),
    };
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
}

const base = await measure(baseline);
const papyra = await measure(program);
const row = (name, m) =>
  `${name.padEnd(10)} first script ${m.firstScript.toFixed(0).padStart(5)} ms   first paint ${m.firstPaint
    .toFixed(0)
    .padStart(5)} ms   PSS ${m.pssMiB.toFixed(1).padStart(6)} MiB`;
console.log(`median of ${runs} starts`);
console.log(row("baseline", base));
console.log(row("papyra", papyra));
console.log(
  `ratios     first script ${(papyra.firstScript / base.firstScript).toFixed(2)}   first paint ${(papyra.firstPaint / base.firstPaint).toFixed(2)} (target <= 1.30)   PSS ${(papyra.pssMiB / base.pssMiB).toFixed(2)} (target <= 1.15)`,
);
