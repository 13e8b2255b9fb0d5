import { execute } from "./sql";

// Each update stamps `updated_at`; a missing id changes no row and still succeeds.

export async function setPageTitle(id: string, title: string): Promise<void> {
  await execute("UPDATE pages SET title = $1, updated_at = $2 WHERE id = $3", [title, Date.now(), id]);
}

export async function setPageContent(id: string, content: string): Promise<void> {
  await execute("UPDATE pages SET content = $1, updated_at = $2 WHERE id = $3", [content, Date.now(), id]);
}

export async function setPageIcon(id: string, icon: string | null): Promise<void> {
  await execute("UPDATE pages SET icon = $1, updated_at = $2 WHERE id = $3", [icon, Date.now(), id]);
}

export async function setPageCover(id: string, cover: string | null): Promise<void> {
  await execute("UPDATE pages SET cover = $1, updated_at = $2 WHERE id = $3", [cover, Date.now(), id]);
}
