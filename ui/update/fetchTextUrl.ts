import { invoke } from "../host";

/** The text at `url`, fetched by the host, without a leading byte-order mark; null on any failure. */
export async function fetchTextUrl(url: string): Promise<string | null> {
  try {
    const text = await invoke<string>("fetch_text_url", { url });
    return text.startsWith("\uFEFF") ? text.slice(1) : text;
  } catch (error) {
    console.warn("[update] fetch_text_url failed", error);
    return null;
  }
}
