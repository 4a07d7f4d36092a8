// A chosen file's text as its byte-order mark says it is written: UTF-16 (little or big
// end first) when the mark says so, UTF-8 otherwise; the mark itself is dropped.

export interface TextFile {
  text(): Promise<string>;
  slice?(start: number, end: number): { arrayBuffer(): Promise<ArrayBuffer> };
  arrayBuffer?(): Promise<ArrayBuffer>;
}

/** The UTF-16 encoding a file's first two bytes announce, or null. */
export function utf16Marked(head: Uint8Array): 'utf-16le' | 'utf-16be' | null {
  if (head[0] === 0xff && head[1] === 0xfe) return 'utf-16le';
  if (head[0] === 0xfe && head[1] === 0xff) return 'utf-16be';
  return null;
}

export async function readFileText(file: TextFile): Promise<string> {
  if (file.slice && file.arrayBuffer) {
    const encoding = utf16Marked(new Uint8Array(await file.slice(0, 2).arrayBuffer()));
    // The decoder drops the mark.
    if (encoding) return new TextDecoder(encoding).decode(await file.arrayBuffer());
  }
  const text = await file.text();
  return text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
}
