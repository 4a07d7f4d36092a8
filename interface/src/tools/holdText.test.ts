import { describe, expect, it } from 'vitest';
import { holdingHost } from '../testing/holdingHost';
import { holdTextIn, readTextWithBytes } from './holdText';

const fileOf = (bytes: number[]) => {
  const data = new Uint8Array(bytes);
  return {
    text: async () => new TextDecoder().decode(data),
    slice: (start: number, end: number) => ({ arrayBuffer: async () => data.slice(start, end).buffer }),
    arrayBuffer: async () => data.slice().buffer,
  };
};
const utf8 = (text: string) => [...new TextEncoder().encode(text)];

describe('a chosen file held by its own bytes', () => {
  it.each([
    ['plain UTF-8 keeps its bytes', utf8('{"é":"😀"}'), '{"é":"😀"}', true],
    ['a UTF-8 mark is dropped from the text, so the bytes are not it', [0xef, 0xbb, 0xbf, ...utf8('[1]')], '[1]', false],
    ['UTF-16 is decoded by its mark', [0xff, 0xfe, 0x5b, 0, 0x31, 0, 0x5d, 0], '[1]', false],
    ['malformed UTF-8 reads with replacements, which the bytes do not hold', [0x5b, 0xc3, 0x5d], '[\uFFFD]', false],
  ])('%s', async (_name, bytes, text, keepsBytes) => {
    const read = await readTextWithBytes(fileOf(bytes));
    expect(read.text).toBe(text);
    expect(read.bytes !== null).toBe(keepsBytes);
  });

  it("sends the bytes instead of the text, and lets go of a copy whose length is not the text's", async () => {
    const host = holdingHost();
    const text = '{"é":"😀"}';
    const version = await holdTextIn(host.client, text, new TextEncoder().encode(text));
    expect(version).toEqual({ id: 1, length: text.length });
    expect(host.held.get(1)).toBe(text);

    expect(await holdTextIn(host.client, 'other', new TextEncoder().encode(text))).toBeNull();
    expect(host.held.has(2)).toBe(false);
    expect(host.requests.map((r) => r.call)).toEqual(['hold_text', 'hold_text', 'release_text']);
  });
});
