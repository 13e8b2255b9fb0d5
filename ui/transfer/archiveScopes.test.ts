import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { finishStaging, stageBackupEntries, writeBackupArchive } from "./archiveHost";
import { appDataDir, hostPerTest, writeFileAt } from "./testing/transferHost";

// The archive service checks every path it is given as the file-system
// service does, and moves staged files only into the application folders.

const { startIn } = hostPerTest();

describe("the archive service's paths", () => {
  it("refuses the web view's data and destinations outside the application folders", async () => {
    const home = await startIn(() => []);
    const data = appDataDir(home);
    const webViewData = join(data, "storage", "backup.zip");
    await expect(writeBackupArchive(webViewData, "{}", [])).rejects.toBe(`forbidden path: ${webViewData}`);

    const archive = join(home, "Documents", "b.zip");
    await writeBackupArchive(archive, "{}", [[writeFileAt(data, "page-assets/p/a.png", "png"), "assets/00000.png"]]);
    const staged = await stageBackupEntries(archive, ["assets/00000.png"]);
    const outside = join(home, "Documents", "planted.png");
    await expect(finishStaging(staged.folder, [[staged.files["assets/00000.png"] as string, outside]])).rejects.toBe(
      `forbidden path: ${outside}`,
    );
    await expect(finishStaging(data, [])).rejects.toMatch(/^not a staging folder: /);
    await expect(finishStaging(staged.folder, [[archive, join(data, "x.png")]])).rejects.toMatch(/^not a staged file: /);
  });
});
