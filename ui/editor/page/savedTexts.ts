/**
 * The texts this editor handed to saves whose echo has not come back yet.
 * After each save the App patches its copy of the page, so the editor's
 * content prop changes to a text the editor wrote itself, possibly older
 * than what it holds now (keystrokes made while the save was written).
 * Such an echo must never be applied; only content from elsewhere is.
 */
export class SavedTexts {
  private texts: string[] = [];

  add(text: string): void {
    this.texts.push(text);
  }

  /** Whether the text is one of ours; forgets it and every older one, since saves come back in order. */
  consume(text: string): boolean {
    const index = this.texts.lastIndexOf(text);
    if (index < 0) return false;
    this.texts.splice(0, index + 1);
    return true;
  }

  clear(): void {
    this.texts = [];
  }
}
