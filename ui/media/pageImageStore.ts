import { duplicateFileNodes } from "./duplicateFileNodes";
import { openFileDialog } from "./fileDialog";
import { imageExtensionForMimeType, imageExtensionFromPath } from "./fileExtensions";
import { copyFileTo, storeInPageFolder } from "./hostFiles";
import { newPageImagePath } from "./pageFolders";
import { imageFolderName } from "./storedFileFolders";

const imageFilter = { name: "Images", extensions: ["png", "jpg", "jpeg", "webp", "gif", "bmp"] };

async function copyIntoPageImages(pageId: string, sourcePath: string): Promise<string> {
  const destination = await newPageImagePath(pageId, imageExtensionFromPath(sourcePath));
  await copyFileTo(sourcePath, destination);
  return destination;
}

/** Lets the user pick one image and stores a copy; null when nothing was chosen or storing failed. */
export async function pickAndStorePageImage(pageId: string): Promise<string | null> {
  const chosen = await openFileDialog({ multiple: false, filters: [imageFilter] });
  if (typeof chosen !== "string" || chosen === "") return null;
  try {
    return await copyIntoPageImages(pageId, chosen);
  } catch (error) {
    console.error("pickAndStorePageImage failed", error);
    return null;
  }
}

/** Stores a pasted or dropped image, named by its MIME type; null on failure. */
export async function storePageImageBlob(pageId: string, blob: Blob): Promise<string | null> {
  try {
    const name = `${crypto.randomUUID()}.${imageExtensionForMimeType(blob.type)}`;
    return (await storeInPageFolder(imageFolderName, pageId, name, blob)).path;
  } catch (error) {
    console.error("storePageImageBlob failed", error);
    return null;
  }
}

/** The content with every stored image copied into the new page's folder; `src` follows `filePath`. */
export function duplicatePageContentImages(_sourcePageId: string, newPageId: string, content: string): Promise<string> {
  return duplicateFileNodes(content, "image", {
    destination: (filePath) => newPageImagePath(newPageId, imageExtensionFromPath(filePath)),
    attrsWithCopy: (attrs, destination) => ({ ...attrs, filePath: destination, src: destination }),
  });
}
