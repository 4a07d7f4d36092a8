import { describe, expect, it } from 'vitest';
import { readFileText } from './fileText';

const utf16 = (text: string, bigEnd: boolean) => {
  const bytes = new Uint8Array(2 + text.length * 2);
  bytes.set(bigEnd ? [0xfe, 0xff] : [0xff, 0xfe]);
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    bytes[2 + i * 2 + (bigEnd ? 1 : 0)] = unit & 0xff;
    bytes[2 + i * 2 + (bigEnd ? 0 : 1)] = unit >> 8;
  }
  return bytes;
};

describe('a chosen file read as text', () => {
  const json = '{"name":"Zoë","sign":"→𝄞"}';
  it.each([
    ['UTF-8 without a mark', new TextEncoder().encode(json)],
    ['UTF-8 with a mark', new Uint8Array([0xef, 0xbb, 0xbf, ...new TextEncoder().encode(json)])],
    ['UTF-16, little end first', utf16(json, false)],
    ['UTF-16, big end first', utf16(json, true)],
  ])('%s', async (_name, bytes) => {
    expect(await readFileText(new File([bytes], 'a.json'))).toBe(json);
  });

  it('reads a file that can only give its text', async () => {
    expect(await readFileText({ text: async () => '\ufeff[1]' })).toBe('[1]');
  });
});
