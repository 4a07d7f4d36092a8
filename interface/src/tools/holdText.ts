// Holding a tool's text in the host. A chosen file's own bytes go as they are when they
// are exactly the text the page shows: encoding a 50 MB string for the request held the
// page for over a second, where handing over the bytes is a copy.
import type { CoreClient } from '../bridge/core';
import { readFileText, utf16Marked, type TextFile } from '../shell/fileText';
import type { TextVersion } from '../bridge/textVersion';

export interface ReadText {
  text: string;
  /** The text's UTF-8 bytes, when the file holds nothing else (no mark, nothing malformed). */
  bytes: Uint8Array | null;
}

const UTF8_MARK = [0xef, 0xbb, 0xbf];

export async function readTextWithBytes(file: TextFile): Promise<ReadText> {
  if (!file.arrayBuffer) return { text: await readFileText(file), bytes: null };
  const bytes = new Uint8Array(await file.arrayBuffer());
  const marked = utf16Marked(bytes) !== null || UTF8_MARK.every((b, i) => bytes[i] === b);
  if (!marked) {
    try {
      return { text: new TextDecoder('utf-8', { fatal: true }).decode(bytes), bytes };
    } catch {
      // Malformed UTF-8: the decoder's replacements are the text, which the bytes are not.
    }
  }
  return { text: await readFileText(file), bytes: null };
}

/** The host holds `text` (sent as `bytes` when given): its version, or null when it did not keep it. */
export async function holdTextIn(client: CoreClient, text: string, bytes?: Uint8Array | null): Promise<TextVersion | null> {
  if (!bytes) return (await client.callBulk('hold_text', {}, text)).version ?? null;
  const held = await client.callBytes<{ textId?: unknown; length?: unknown } | null>('hold_text', {}, bytes);
  if (typeof held?.textId !== 'number') return null;
  const version = { id: held.textId, length: typeof held.length === 'number' ? held.length : -1 };
  if (version.length === text.length) return version;
  client.release(version);
  return null;
}
