/** Lets the outline panel reach the live editor; does nothing while there is none. */
export const outlineBridge: { scrollToHeading: (index: number) => void } = {
  scrollToHeading: () => {},
};

export function resetOutlineBridge(): void {
  outlineBridge.scrollToHeading = () => {};
}
