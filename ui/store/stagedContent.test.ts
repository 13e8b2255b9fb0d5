import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startHeadlessHost, type HeadlessHost } from "../test/headlessHost";
import { getPage } from "./pageQueries";
import { stageContent } from "./stagedContent";
import { page, seedPages } from "./testing/pageTable";

let host: HeadlessHost;
beforeEach(async () => {
  host = await startHeadlessHost();
  await seedPages([page("a", { content: "旧的 a" }), page("b", { content: "旧的 b" })]);
});
afterEach(async () => {
  await host.stop();
});

const utf8 = (text: string) => new TextEncoder().encode(text);
const contentOf = async (id: string) => (await getPage(id))?.content;

describe("stageContent", () => {
  it("keeps the old body until the store, then holds the pieces in the order they were added", async () => {
    const staged = await stageContent("a");
    // Added without waiting for each, as a long import does; one piece is long and one is empty.
    const pieces = ['{"type":"doc",', "x".repeat(300_000), "", '"正文 😀 \\"引号\\""', "}"];
    await Promise.all(pieces.map((piece) => staged.add(utf8(piece))));
    expect(await contentOf("a")).toBe("旧的 a");
    await staged.store();
    expect(await contentOf("a")).toBe(pieces.join(""));
    expect(await staged.text()).toBe(pieces.join(""));
    expect(await contentOf("b")).toBe("旧的 b");
  });

  it("stores nothing for a body without pieces, a discarded one or another page's", async () => {
    const other = await stageContent("b");
    await other.add(utf8("b 的新正文"));
    const empty = await stageContent("a");
    await empty.store();
    expect(await empty.text()).toBeNull();

    const discarded = await stageContent("a");
    await discarded.add(utf8("丢弃的"));
    await discarded.discard();
    await discarded.store();
    expect(await contentOf("a")).toBe("旧的 a");

    // A new start forgets what an unfinished one left.
    await other.add(utf8("，未完"));
    const again = await stageContent("b");
    await again.add(utf8("重来"));
    await again.store();
    expect(await contentOf("b")).toBe("重来");
  });
});
