import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, expect, it } from "vitest";
import { useNavigation, type Navigation } from "./useNavigation";

let root: Root;
let navigation: Navigation;

function Probe() {
  navigation = useNavigation();
  return null;
}

beforeEach(async () => {
  root = createRoot(document.createElement("div"));
  await act(async () => root.render(<Probe />));
  await act(async () => navigation.setActiveId("a"));
});

afterEach(async () => {
  await act(async () => root.unmount());
});

const shown = () => [navigation.mainView, navigation.activeId, navigation.canGoBack];
const all = new Set(["a", "b"]);

async function step(action: () => void) {
  await act(async () => action());
}

it("records leaving the catalogue, so Back from a page returns to the catalogue with its page", async () => {
  await step(() => navigation.toggleRootCatalog());
  expect(shown()).toEqual(["rootCatalog", "a", true]);
  await step(() => navigation.openPage("b"));
  expect(shown()).toEqual(["editor", "b", true]);

  await step(() => navigation.goBack(all));
  expect(shown()).toEqual(["rootCatalog", "b", true]);
  await step(() => navigation.goBack(all));
  expect(shown()).toEqual(["editor", "a", false]);
});

it("restores a catalogue entry whose page is gone, and skips the gone page's editor entry", async () => {
  await step(() => navigation.openPage("b"));
  await step(() => navigation.toggleRootCatalog());
  await step(() => navigation.closeRootCatalog());
  await step(() => navigation.goBack(new Set(["a"])));
  expect(shown()).toEqual(["rootCatalog", "b", true]);
  await step(() => navigation.goBack(new Set(["a"])));
  expect(shown()).toEqual(["editor", "a", false]);
});

it("adds no entry for the page already shown, nor for closing a catalogue that is not open", async () => {
  await step(() => navigation.openPage("a"));
  await step(() => navigation.closeRootCatalog());
  expect(shown()).toEqual(["editor", "a", false]);
});

it("records nothing for navigation set off by a Back step, and records again afterwards", async () => {
  await step(() => navigation.openPage("b"));
  await step(() => {
    navigation.goBack(all);
    navigation.pushHistory();
  });
  expect(shown()).toEqual(["editor", "a", false]);
  await step(() => navigation.openPage("b"));
  expect(navigation.canGoBack).toBe(true);
});
