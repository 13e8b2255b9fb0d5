import react from "@vitejs/plugin-react";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// The update server is fixed when the interface is built; the environment
// lets a test or release build point it elsewhere.
const updateHost = process.env["PAPYRA_UPDATE_HOST"] || "papyra.app";

export default defineConfig({
  root: fileURLToPath(new URL(".", import.meta.url)),
  base: "/",
  publicDir: "public",
  plugins: [react()],
  define: {
    __PAPYRA_UPDATE_HOST__: JSON.stringify(updateHost),
  },
  build: {
    target: "es2022",
  },
  test: {
    environment: "happy-dom",
    setupFiles: ["test/setup.ts"],
    include: ["**/*.test.{ts,tsx}"],
    exclude: ["node_modules/**", "dist/**"],
  },
});
