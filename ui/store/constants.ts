/** The one database of the interface, opened and migrated by the host at start-up. */
export const databaseUrl = "sqlite:papyra.db";

/** A document holding one empty paragraph; the same text as the column default of `content`. */
export const emptyDocJson = '{"type":"doc","content":[{"type":"paragraph"}]}';

/** The title of a new page, and of a page whose title is blank where one is shown. */
export const untitledTitle = "无标题";
