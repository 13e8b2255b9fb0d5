import { describe, expect, it } from "vitest";
import { buildPageTree } from "./pageTree";
import type { PageNode } from "./page";
import { page } from "./testing/pageTable";

// The shape of a tree as nested ids: "a(b,c)" is a with the children b and c.
function shape(nodes: readonly PageNode[]): string {
  return nodes.map((node) => (node.children.length ? `${node.id}(${shape(node.children)})` : node.id)).join(",");
}

describe("buildPageTree", () => {
  it.each([
    {
      name: "siblings by sort order at every level",
      pages: [
        page("b", { sort_order: 2 }),
        page("a", { sort_order: 1 }),
        page("a2", { parent_id: "a", sort_order: 9 }),
        page("a1", { parent_id: "a", sort_order: 3 }),
      ],
      tree: "a(a1,a2),b",
    },
    {
      name: "equal sort orders keep the list order",
      pages: [page("y", { sort_order: 1 }), page("x", { sort_order: 1 }), page("w", { sort_order: 0 })],
      tree: "w,y,x",
    },
    {
      name: "a missing or empty parent makes a root",
      pages: [page("orphan", { parent_id: "gone", sort_order: 1 }), page("blank", { parent_id: "" })],
      tree: "blank,orphan",
    },
    {
      name: "a page that is its own parent and a parent cycle appear nowhere",
      pages: [
        page("self", { parent_id: "self" }),
        page("c1", { parent_id: "c2" }),
        page("c2", { parent_id: "c1" }),
        page("under-cycle", { parent_id: "c1" }),
        page("root"),
      ],
      tree: "root",
    },
    { name: "no pages", pages: [], tree: "" },
  ])("$name", ({ pages, tree }) => {
    expect(shape(buildPageTree(pages))).toBe(tree);
  });

  it("keeps every field of the page beside its children", () => {
    const [root] = buildPageTree([page("p", { title: "标题", icon: "📚" }), page("c", { parent_id: "p" })]);
    expect(root).toMatchObject({ id: "p", title: "标题", icon: "📚", children: [{ id: "c", children: [] }] });
  });
});
