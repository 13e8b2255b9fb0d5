#!/usr/bin/env node
// Start-up and memory of Papyra against a trivial page on the same toolkit,
// both test builds started through WebKitWebDriver on the current display,
// interleaved run by run so that a busy moment of the machine falls on both.
// Every time is measured from the moment the program was spawned (written by
// its start wrapper, see lib/webdriver.mjs):
//   - to the first contentful paint of each (for Papyra: the login screen),
//     the same event of the web view for both;
//   - for Papyra also to the first frame with the login form in the
//     document, seen by an observer of the page's document;
//   - to the first steady frames after the first paint: the start of the
//     first run of STEADY frames with no gap over 50 ms between them;
//   - PSS of the whole process tree 2 s after start, and of each of its
//     processes (the program, its web and its network process), in all and
//     the anonymous part alone: libraries' pages count less while other
//     programs map them too, the anonymous part does not.
// Each program is started once on its home before the measured runs, so both
// start with the web view's caches and their files warm.
// Then Papyra logged in (through the form) on an empty database and on one of
// 10,000 pages, the start page shown, PSS 2 s later, also interleaved.
//
// Usage: xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- \
//          node bench/startup.mjs build/papyra-automation build/bench/bench_trivial_page
// (RUNS=7 by default.)
import { createAccount, logIn, pageShownScript, seedPages } from "./lib/papyra.mjs";
import { launch, makeHome, median, removeHome, sleep } from "./lib/webdriver.mjs";

const [program, baseline] = process.argv.slice(2);
if (!program || !baseline) {
  console.error("usage: node bench/startup.mjs PAPYRA_TEST_BUILD BASELINE_PROGRAM");
  process.exit(2);
}
const runs = Number(process.env.RUNS ?? 7);
const steadyFrames = 10;

// Installed as early as the driver can run a script: notes when the login
// form enters the document and the time of every frame.
const watchScript = `
  if (!window.__benchStart) {
    const bench = (window.__benchStart = { formAt: null, frames: [] });
    const look = () => { if (bench.formAt === null && document.querySelector(".login-form")) bench.formAt = performance.now(); };
    new MutationObserver(look).observe(document, { subtree: true, childList: true });
    look();
    const frame = (time) => { bench.frames.push(time); if (bench.frames.length < 600) requestAnimationFrame(frame); };
    requestAnimationFrame(frame);
  }
  return true;
`;

const readScript = `
  const bench = window.__benchStart;
  const paint = performance.getEntriesByType("paint").find((entry) => entry.name === "first-contentful-paint");
  return { origin: performance.timeOrigin, formAt: bench.formAt, paintAt: paint ? paint.startTime : null, frames: bench.frames };
`;

function steadyAfter(frames, from) {
  for (let i = 0; i + steadyFrames <= frames.length; i++) {
    if (frames[i] < from) continue;
    let steady = true;
    for (let j = i + 1; j < i + steadyFrames && steady; j++) steady = frames[j] - frames[j - 1] <= 50;
    if (steady) return frames[i];
  }
  return null;
}

async function startOnce(binary, home, isPapyra) {
  const app = await launch(binary, home);
  try {
    await app.waitFor(watchScript);
    await app.waitFor(`return ${isPapyra ? 'document.querySelector(".login-form") !== null' : "true"}`);
    const spawnedAt = app.spawnedAt();
    const wait = spawnedAt + 2000 - Date.now();
    if (wait > 0) await sleep(wait);
    const pssMiB = app.pssMiB();
    const byProcess = app.pssByProcess();
    const seen = await app.execute(readScript);
    if (seen.paintAt === null) throw new Error(`${binary} painted nothing`);
    const sinceSpawn = (at) => (at === null ? NaN : seen.origin + at - spawnedAt);
    const formFrame = seen.formAt === null ? null : (seen.frames.find((time) => time >= seen.formAt) ?? null);
    return {
      shown: sinceSpawn(seen.paintAt),
      form: sinceSpawn(formFrame),
      steady: sinceSpawn(steadyAfter(seen.frames, seen.paintAt)),
      pssMiB,
      byProcess,
    };
  } finally {
    await app.close();
  }
}

async function loggedInPss(home) {
  const app = await launch(program, home);
  try {
    await logIn(app);
    await app.waitFor(pageShownScript);
    await sleep(2000);
    return app.pssMiB();
  } finally {
    await app.close();
  }
}

// Homes with the account made (and, for one, 10,000 pages): users start on an existing database.
async function preparedHome(pages) {
  const home = makeHome();
  const app = await launch(program, home);
  try {
    if (pages > 0) await seedPages(app, pages);
    await createAccount(app);
  } finally {
    await app.close();
  }
  return home;
}

const baseHome = makeHome();
const emptyHome = await preparedHome(0);
const fullHome = await preparedHome(10_000);
try {
  await startOnce(baseline, baseHome, false);
  await startOnce(program, emptyHome, true);
  const base = [];
  const papyra = [];
  for (let run = 0; run < runs; run++) {
    base.push(await startOnce(baseline, baseHome, false));
    papyra.push(await startOnce(program, emptyHome, true));
  }
  const empty = [];
  const full = [];
  for (let run = 0; run < runs; run++) {
    empty.push(await loggedInPss(emptyHome));
    full.push(await loggedInPss(fullHome));
  }

  const summary = (samples) => ({
    shown: median(samples.map((s) => s.shown)),
    form: median(samples.map((s) => s.form)),
    steady: median(samples.map((s) => s.steady)),
    pssMiB: median(samples.map((s) => s.pssMiB)),
    byProcess: Object.fromEntries(
      Object.keys(samples[0].byProcess).map((part) => [
        part,
        {
          all: median(samples.map((s) => s.byProcess[part].all)),
          anonymous: median(samples.map((s) => s.byProcess[part].anonymous)),
        },
      ]),
    ),
  });
  const b = summary(base);
  const p = summary(papyra);
  const verdict = (ratio, target) => `${ratio.toFixed(2)} (target <= ${target}: ${ratio <= target ? "met" : "MISSED"})`;
  console.log(`median of ${runs} starts each, interleaved; times from the spawn`);
  console.log(
    `trivial page  first paint ${b.shown.toFixed(0).padStart(5)} ms                        steady frames ${b.steady.toFixed(0).padStart(5)} ms   PSS at 2 s ${b.pssMiB.toFixed(1).padStart(6)} MiB`,
  );
  console.log(
    `papyra        first paint ${p.shown.toFixed(0).padStart(5)} ms   login form ${p.form.toFixed(0).padStart(5)} ms   steady frames ${p.steady.toFixed(0).padStart(5)} ms   PSS at 2 s ${p.pssMiB.toFixed(1).padStart(6)} MiB`,
  );
  console.log(`first paint, papyra / trivial       ${verdict(p.shown / b.shown, 1.3)}`);
  console.log(`login form / trivial first paint    ${(p.form / b.shown).toFixed(2)}`);
  console.log(`steady frames, papyra / trivial     ${(p.steady / b.steady).toFixed(2)}`);
  console.log(`PSS at 2 s, papyra / trivial        ${verdict(p.pssMiB / b.pssMiB, 1.25)}`);
  const processes = (parts) =>
    Object.entries(parts)
      .map(([part, pss]) => `${part} ${pss.all.toFixed(1).padStart(6)} / ${pss.anonymous.toFixed(1).padStart(6)}`)
      .join("   ");
  console.log("PSS at 2 s by process, all / anonymous MiB:");
  console.log(`  trivial page  ${processes(b.byProcess)}`);
  console.log(`  papyra        ${processes(p.byProcess)}`);
  const anonymous = (parts) => Object.values(parts).reduce((sum, pss) => sum + pss.anonymous, 0);
  console.log(`anonymous PSS at 2 s, papyra / trivial  ${(anonymous(p.byProcess) / anonymous(b.byProcess)).toFixed(2)}`);
  const [e, f] = [median(empty), median(full)];
  console.log(`PSS logged in: empty database ${e.toFixed(1)} MiB, 10,000 pages ${f.toFixed(1)} MiB`);
  console.log(`PSS 10,000 pages / empty            ${verdict(f / e, 1.6)}`);
} finally {
  for (const home of [baseHome, emptyHome, fullHome]) await removeHome(home);
}
