import { afterEach, describe, expect, it } from 'vitest';
import { fetchHeldText } from '../bridge/heldText';
import { arrivingPreview, endArrivingPreview, onArrivingChange, setBufferBuilder, takePreparedBuffer } from './arrivingText';
import { measuredBuffer } from './arrivingBuffer';
import { LARGE_TEXT_CHARS } from './largeText';

interface MadeBuffer {
  create(eol: number): { textBuffer: { getLineCount(): number; getLineContent(line: number): string; getEOL(): string } };
}

// What the editor's buffer holds, line by line, joined by its line break.
function bufferText(buffer: unknown): string {
  const { textBuffer } = (buffer as MadeBuffer).create(1);
  const lines: string[] = [];
  for (let line = 1; line <= textBuffer.getLineCount(); line++) lines.push(textBuffer.getLineContent(line));
  return lines.join(textBuffer.getEOL());
}

// A host holding `text`; the test texts are long enough to arrive in pieces.
function hostHolding(text: string, failAt = -1) {
  return {
    async callBulk<T>(_name: string, args: Record<string, unknown> = {}) {
      const start = args.start as number;
      if (start === failAt) throw new Error('gone');
      const end = Math.min(text.length, start + (args.maxBytes as number));
      return { result: { end, size: text.length } as T, body: text.slice(start, end) };
    },
  };
}

const big = (line: string) => line.repeat(Math.ceil((LARGE_TEXT_CHARS + 1) / line.length));
const arrive = (text: string, pieceChars: number, failAt = -1, opened = true) =>
  fetchHeldText(hostHolding(text, failAt), { id: 1, length: text.length }, { pieceBytes: pieceChars, opened });

afterEach(() => setBufferBuilder(measuredBuffer));

describe('arriving texts', () => {
  // Cuts after a carriage return or inside a surrogate pair, and a leading byte-order
  // mark, are where the buffer's pieces and the text's could part.
  it.each([
    ['plain lines', big('[1,\n2]\n')],
    ['a carriage return at a cut', big('[1,\r\n2]\r\n')],
    ['a surrogate pair at a cut', big('"\u{1F600}"\n')],
    ['a byte-order mark', '\uFEFF' + big('{"a":\n1}')],
  ])('builds the editor buffer of exactly the text that arrived: %s', async (_name, text) => {
    setBufferBuilder(measuredBuffer);
    for (const piece of [1_000_003, 2_097_152]) {
      expect(await arrive(text, piece)).toBe(text);
      const buffer = takePreparedBuffer(text);
      expect(buffer).not.toBeNull();
      expect(bufferText(buffer) === text.replace(/^\uFEFF/, '')).toBe(true);
      // Once only.
      expect(takePreparedBuffer(text)).toBeNull();
    }
    // Several texts of 5 M characters: slow on a loaded machine, not a timing.
  }, 60_000);

  it('shows the first piece while the text arrives, until it is shown whole or failed', async () => {
    const text = big('[1,\n2]\n');
    endArrivingPreview();
    const seen: Array<string | null> = [];
    const stop = onArrivingChange(() => seen.push(arrivingPreview()?.slice(0, 4) ?? null));
    await arrive(text, 2_000_000);
    // Come, but not yet in the editor: the preview stays until then.
    expect(arrivingPreview()?.slice(0, 4)).toBe('[1,\n');
    endArrivingPreview();
    await expect(arrive(text, 2_000_000, 4_000_000)).rejects.toThrow('gone');
    stop();
    expect(seen).toEqual(['[1,\n', null, '[1,\n', null]);
    expect(arrivingPreview()).toBeNull();

    // An action's result is shown when it replaces the text, never as a preview.
    const quiet: Array<string | null> = [];
    const stopQuiet = onArrivingChange(() => quiet.push(arrivingPreview()));
    expect(await arrive(text, 2_000_000, -1, false)).toBe(text);
    stopQuiet();
    expect(quiet).toEqual([]);
    expect(arrivingPreview()).toBeNull();
    expect(takePreparedBuffer(text)).not.toBeNull();
  });

  it('prepares nothing for a short text or for another text', async () => {
    await arrive('[1]', 2);
    expect(takePreparedBuffer('[1]')).toBeNull();
    const text = big('[1]\n');
    await arrive(text, 3_000_000);
    expect(takePreparedBuffer(text.replace('1', '2'))).toBeNull();
  });
});
