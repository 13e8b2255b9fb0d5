/**
 * The page whose folders receive inserted images and attachments. The page
 * editor sets it for its page; nothing clears it, so it names the last edited
 * page after the editor has gone.
 */
export const currentPageRef: { pageId: string | null } = { pageId: null };
