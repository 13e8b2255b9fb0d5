// Loads the interface's TypeScript modules into Node through Vite, for the
// benchmarks that drive the interface's own code against the headless host.
import { createRequire } from "node:module";
import { resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

export const repository = resolve(fileURLToPath(import.meta.url), "../..");

/** The module runner, with the headless host's path made absolute; `close` ends both. */
export async function loadInterfaceModules() {
  // Vite is the interface's own dependency, installed under ui/.
  const vitePath = createRequire(resolve(repository, "ui/package.json")).resolve("vite");
  const { createServer, createServerModuleRunner } = await import(pathToFileURL(vitePath).href);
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
    import: (path) => runner.import(path),
    async close() {
      await runner.close();
      await server.close();
    },
  };
}
