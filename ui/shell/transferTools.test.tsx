// The sidebar's backup and restore buttons in the mounted root, against the
// headless host: the archive is written, and a restore starts over on the
// restored pages.
import { existsSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { deletePageTree } from "../store";
import { page, seedPages, sqlSelect } from "../store/testing/pageTable";
import { click, element, mountStrict, unmountAll, waitFor } from "../test/drivers";
import { makeHostHome, removeHostHome, startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { App } from "./App";

let host: HeadlessHost | undefined;
let home: string | undefined;
afterEach(async () => {
  await unmountAll();
  await host?.stop();
  if (home !== undefined) removeHostHome(home);
  host = home = undefined;
  localStorage.clear();
  sessionStorage.clear();
});

const keptId = "3b4c5d6e-6666-4f70-8a81-000000000001";
const titleInput = () => document.querySelector<HTMLInputElement>(".page-title-input");
const backButton = () => element<HTMLButtonElement>(".page-back-btn");
const toolButton = (title: string) => element(`button[title="${title}"]`);

describe("backup and restore from the sidebar", () => {
  it("writes the archive, then brings its pages back and starts over on them", async () => {
    home = makeHostHome();
    const zipPath = join(home, "all.zip");
    host = await startHeadlessHost({
      home,
      dialogAnswers: [{ save: zipPath }, { message: "确定" }, { message: "开始还原" }, { open: zipPath }, { message: "确定" }],
    });
    await seedPages([page(keptId, { title: "留下的页", updated_at: 5000 })]);
    sessionStorage.setItem("papyra:authSession", "1");
    await mountStrict(<App />);
    await waitFor(() => titleInput()?.value === "留下的页", "the start page");

    await click(toolButton("备份全部笔记"));
    await waitFor(() => existsSync(zipPath), "the archive");

    // Afterwards the kept page goes, another comes, and the catalogue gives Back something to go to.
    await deletePageTree(keptId);
    await seedPages([page("3b4c5d6e-6666-4f70-8a81-000000000002", { title: "后来的页" })]);
    await click(toolButton("总目录"));
    await waitFor(() => document.querySelector(".page-back-btn") === null, "the catalogue");

    await click(toolButton("从备份还原"));
    await waitFor(() => titleInput()?.value === "留下的页", "the restored page");
    expect(backButton().disabled).toBe(true);
    expect(await sqlSelect("SELECT id, title FROM pages")).toEqual([{ id: keptId, title: "留下的页" }]);
  });
});
