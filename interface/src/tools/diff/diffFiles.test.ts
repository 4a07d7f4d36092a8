import { describe, expect, it, vi } from 'vitest';
import { textArg, type TextArg, type TextVersion } from '../../bridge/textVersion';
import type { DiffCalls } from './diffCalls';
import { exportSide, holdInPieces, importSide, type ImportCalls, type SideFile } from './diffFiles';

function setup() {
  const messages: string[] = [];
  const released: number[] = [];
  const calls = {
    holdText: vi.fn(async () => ({ id: 7, length: 6 })),
    // A JSON file keeps the version it was named by; a converted one is a new text.
    importText: vi.fn(async (text: TextArg, name: string) => {
      if (name.endsWith('.bad')) throw new Error('YAML parse error at line 1');
      if (name.endsWith('.yaml')) return { json: '{"key":1}', convertedFrom: 'yaml', successMessage: `converted ${name}` };
      return { json: text.text, version: text.version, convertedFrom: null, successMessage: '' };
    }),
    release: (version: TextVersion) => released.push(version.id),
    saveJson: vi.fn(async (fileName: string) => `/tmp/${fileName}`),
    saveText: vi.fn(async () => null as string | null),
  } as unknown as DiffCalls;
  const notices = {
    success: (m: string) => messages.push(`success: ${m}`),
    info: (m: string) => messages.push(`info: ${m}`),
    error: (m: string) => messages.push(`error: ${m}`),
  };
  return { calls, notices, messages, released };
}

const file = (name: string, size: number, text = ''): SideFile => ({ name, size, type: '', text: async () => text });

describe('importing a side', () => {
  it('refuses a file over 200 MB, stating its size, and leaves the side alone', async () => {
    const env = setup();
    expect(await importSide(env.calls, file('big.json', 314_572_800), env.notices)).toBeNull();
    expect(env.messages).toEqual(['error: File is too large to import: the limit is 200 MB, this file is 300.00 MB.']);
    expect(env.calls.importText).not.toHaveBeenCalled();
  });

  it('puts in the converted JSON, or the raw text when the conversion fails, keeping the version the host holds the text under', async () => {
    const env = setup();
    expect(await importSide(env.calls, file('a.yaml', 6, 'key: 1'), env.notices)).toEqual({ text: '{"key":1}', version: null });
    expect(env.released).toEqual([7]);
    expect(await importSide(env.calls, file('b.bad', 6, 'key: ['), env.notices)).toEqual({ text: 'key: [', version: { id: 7, length: 6 } });
    expect(await importSide(env.calls, file('c.json', 6, '[1, 2]'), env.notices)).toEqual({ text: '[1, 2]', version: { id: 7, length: 6 } });
    expect(env.calls.importText).toHaveBeenLastCalledWith(textArg('[1, 2]', { id: 7, length: 6 }), 'c.json', undefined);
    expect(env.released).toEqual([7]);
    expect(env.messages).toEqual(['success: converted a.yaml', 'error: YAML parse error at line 1']);
  });
});

describe('holding a big text in pieces', () => {
  // A host that keeps texts as the real one does, each edit making a new version of the text.
  function pieceHost(failAt = -1) {
    const held = new Map<number, string>();
    let next = 1;
    const pieces: string[] = [];
    const calls = {
      holdText: async (text: string) => {
        pieces.push(text);
        held.set(next, text);
        return { id: next++, length: text.length };
      },
      editText: async (version: TextVersion, edits: readonly { offset: number; length: number; text: string }[]) => {
        const base = held.get(version.id)!;
        held.delete(version.id);
        if (pieces.length === failAt) throw new Error('The host no longer holds that text.');
        const { offset, length, text } = edits[0];
        pieces.push(text);
        held.set(next, base.slice(0, offset) + text + base.slice(offset + length));
        return { id: next++, length: base.length - length + text.length };
      },
      importText: vi.fn(),
      release: (version: TextVersion) => held.delete(version.id),
    } satisfies ImportCalls;
    return { calls, held, pieces };
  }

  it('appends each piece to the held copy, never splitting a surrogate pair, and ends with the whole text held once', async () => {
    const host = pieceHost();
    const text = 'abc\u{1F600}defghij';
    const version = await holdInPieces(host.calls, text, 4);
    expect(host.pieces).toEqual(['abc', '\u{1F600}de', 'fghi', 'j']);
    expect(version).toEqual({ id: 4, length: text.length });
    expect([...host.held.values()]).toEqual([text]);
  });

  it('answers no version when a piece is refused, leaving nothing held', async () => {
    const host = pieceHost(2);
    expect(await holdInPieces(host.calls, 'x'.repeat(10), 4)).toBeNull();
    expect(host.held.size).toBe(0);
  });
});

describe('exporting a side', () => {
  it('writes nothing for a blank side and says which side', async () => {
    const env = setup();
    expect(await exportSide(env.calls, 'right', 'json', textArg(' \n'), true, env.notices)).toBe(false);
    expect(env.messages).toEqual(['info: Please add JSON first in the right panel!']);
    expect(env.calls.saveJson).not.toHaveBeenCalled();
  });

  it('indents parsed JSON, writes other text unchanged, and reports a cancelled dialog as not written', async () => {
    const env = setup();
    expect(await exportSide(env.calls, 'left', 'json', textArg('{"a":1}'), true, env.notices)).toBe(true);
    expect(env.calls.saveJson).toHaveBeenCalledWith('left-json.json', textArg('{"a":1}'));
    expect(await exportSide(env.calls, 'left', 'json', textArg('{"a":'), false, env.notices)).toBe(false);
    expect(env.calls.saveText).toHaveBeenCalledWith('left-json.json', textArg('{"a":'));
    const held = textArg('{"a":1}', { id: 7, length: 7 });
    await exportSide(env.calls, 'right', 'txt', held, true, env.notices);
    expect(env.calls.saveText).toHaveBeenLastCalledWith('right-json.txt', held);
  });
});
