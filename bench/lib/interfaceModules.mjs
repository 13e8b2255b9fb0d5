// The interface's own TypeScript modules, loaded in Node through Vite (the
// interface's dependency, installed under ui/), for benchmarks that drive the
// interface's code against the headless host.
import { createRequire } from "node:module";
import { resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

export const repository = resolve(fileURLToPath(import.meta.url), "../../..");

/** The interface's own Vite, as installed under ui/. */
export async function loadVite() {
  const vitePath = createRequire(resolve(repository, "ui/package.json")).resolve("vite");
  return import(pathToFileURL(vitePath).href);
}

/**
 * Starts the module loader. `load` takes a path under ui/ ("/store/index.ts");
 * `close` stops the loader. The headless host named by PAPYRA_HEADLESS_HOST
 * (default: the one in build/) is what the interface's test bridge starts.
 */
export async function openInterfaceModules() {
  const { createServer, createServerModuleRunner } = await loadVite();
  process.env.PAPYRA_HEADLESS_HOST = resolve(
    process.env.PAPYRA_HEADLESS_HOST ?? resolve(repository, "build/tests/headless_host/papyra-headless-host"),
  );
  // The store and the bridge look for the page's window; here the global object is one.
  globalThis.window = globalThis;
  const server = await createServer({
    root: resolve(repository, "ui"),
    configFile: false,
    logLevel: "error",
    server: { middlewareMode: true, hmr: false, ws: false },
    appType: "custom",
  });
  const runner = createServerModuleRunner(server.environments.ssr, { hmr: false });
  return {
    load: (path) => runner.import(path),
    async close() {
      await runner.close();
      await server.close();
    },
  };
}
