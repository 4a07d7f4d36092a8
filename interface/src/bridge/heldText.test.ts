import { afterEach, describe, expect, it } from 'vitest';
import { fetchHeldText, setPieceSink, type PieceSink } from './heldText';

// A host holding `text` (ASCII here, so bytes and UTF-16 units agree).
function hostHolding(text: string, failAt = -1) {
  const asked: Array<Record<string, unknown>> = [];
  return {
    asked,
    client: {
      async callBulk<T>(name: string, args: Record<string, unknown> = {}) {
        asked.push({ name, ...args });
        const start = args.start as number;
        if (start === failAt) throw new Error('gone');
        const end = Math.min(text.length, start + (args.maxBytes as number));
        return { result: { start, end, size: text.length } as T, body: text.slice(start, end) };
      },
    },
  };
}

function recordingSink() {
  const seen = { pieces: [] as string[], finished: null as string | null, aborted: false };
  const sink: PieceSink = {
    piece: (p) => seen.pieces.push(p),
    finish: (t) => (seen.finished = t),
    abort: () => (seen.aborted = true),
  };
  return { seen, sink };
}

afterEach(() => setPieceSink(null));

describe('fetchHeldText', () => {
  it('brings the text over in pieces, handing each to the sink in order', async () => {
    const text = 'abcdefghij';
    const host = hostHolding(text);
    const { seen, sink } = recordingSink();
    setPieceSink(() => sink);
    expect(await fetchHeldText(host.client, { id: 7, length: 10 }, { pieceBytes: 4 })).toBe(text);
    expect(host.asked.map((a) => [a.textId, a.start])).toEqual([[7, 0], [7, 4], [7, 8]]);
    expect(seen).toEqual({ pieces: ['abcd', 'efgh', 'ij'], finished: text, aborted: false });
  });

  it('fails, and tells the sink, when a piece does not come or the length is wrong', async () => {
    const { seen, sink } = recordingSink();
    setPieceSink(() => sink);
    await expect(fetchHeldText(hostHolding('abcdefghij', 4).client, { id: 1, length: 10 }, { pieceBytes: 4 })).rejects.toThrow('gone');
    expect(seen.aborted).toBe(true);
    expect(seen.finished).toBeNull();

    const other = recordingSink();
    setPieceSink(() => other.sink);
    await expect(fetchHeldText(hostHolding('abc').client, { id: 1, length: 5 }, { pieceBytes: 4 })).rejects.toThrow(/length/);
    expect(other.seen.aborted).toBe(true);
  });
});
