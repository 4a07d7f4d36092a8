import { describe, expect, it, vi } from 'vitest';
import { textArg, type TextArg } from '../bridge/textVersion';
import { fakeCalls, fakeContext } from '../testing/fakeWorkspace';
import { handleOpen, handleSave, importFile, jsonNameFor, openPath, windowTitle } from './documentFiles';
import { exportFileName, runExport } from './exportAction';
import { parseAndShow } from './parseFlows';

function filesContext(answers: { open?: string | null; save?: string | null; read?: Record<string, string> } = {}) {
  const written: [string, string][] = [];
  const saveNames: string[] = [];
  const calls = fakeCalls({
    importText: vi.fn(async ({ text }: TextArg, name: string) => {
      if (text === 'key: [') throw new Error('YAML: unexpected end of flow sequence at line 1');
      return name.endsWith('.yaml')
        ? { json: '{\n  "key": 1\n}', convertedFrom: 'yaml', successMessage: 'YAML converted to JSON' }
        : { json: text, convertedFrom: null, successMessage: 'JSON file loaded' };
    }),
  });
  const env = fakeContext(calls, {
    openFile: vi.fn(async () => {
      if (answers.open === undefined || answers.open === null) return null;
      const content = answers.read?.[answers.open];
      if (content === undefined) throw 'No such file';
      return { path: answers.open, content };
    }),
    readFileText: vi.fn(async (path: string) => {
      const content = answers.read?.[path];
      if (content === undefined) throw 'No such file';
      return textArg(content);
    }),
    saveAs: vi.fn(async (text: string | TextArg, name?: string) => {
      saveNames.push(name ?? '');
      if (!answers.save) return null;
      written.push([answers.save, typeof text === 'string' ? text : text.text]);
      return answers.save;
    }),
    writeFile: vi.fn(async (path: string, text: string | TextArg) => {
      if (path.includes('readonly')) throw 'Permission denied';
      written.push([path, typeof text === 'string' ? text : text.text]);
    }),
  });
  const titles = () => (env.ctx.bridge.setWindowTitle as ReturnType<typeof vi.fn>).mock.calls.map((c) => c[0]);
  return { ...env, written, saveNames, titles };
}

describe('names', () => {
  it.each([
    ['/home/ada/data.yaml', 'Quillon — data.yaml'],
    ['C:\\data\\x.json', 'Quillon — x.json'],
    ['/home/ada/', 'Quillon — /home/ada/'],
  ])('the title for %s is %s', (path, title) => {
    expect(windowTitle(path, (p) => (p.split(/[\\/]/).pop() || p))).toBe(title);
  });

  it('offers a JSON name for a converted file, and dates exports in UTC', () => {
    expect(jsonNameFor('data.yaml')).toBe('data.json');
    expect(jsonNameFor('table.backup.csv')).toBe('table.backup.json');
    expect(exportFileName('yaml', new Date('2026-03-01T23:30:00-05:00'))).toBe('export-2026-03-02.yaml');
  });
});

describe('open and save', () => {
  it('opens a YAML file as JSON, and Save then asks for a JSON name instead of overwriting it', async () => {
    const env = filesContext({ open: '/d/data.yaml', read: { '/d/data.yaml': 'key: 1' }, save: '/d/data.json' });
    await handleOpen(env.ctx);
    expect(env.ctx.store.get()).toMatchObject({ text: '{\n  "key": 1\n}', currentPath: '/d/data.yaml', convertedFrom: 'yaml' });
    expect(env.titles()).toEqual(['Quillon — data.yaml']);
    await handleSave(env.ctx);
    expect(env.saveNames).toEqual(['data.json']);
    expect(env.written).toEqual([['/d/data.json', '{\n  "key": 1\n}']]);
    // Now the JSON file is the current file: Save writes there without asking.
    env.ctx.store.setText('{"key":2}');
    await handleSave(env.ctx);
    expect(env.written[1]).toEqual(['/d/data.json', '{"key":2}']);
    expect(env.saveNames).toHaveLength(1);
    expect(env.titles().at(-1)).toBe('Quillon — data.json');
    expect(env.ctx.store.hasUnsavedChanges()).toBe(false);
  });

  it('leaves text, file and title when the conversion or the read fails', async () => {
    const env = filesContext({ open: '/d/bad.yaml', read: { '/d/bad.yaml': 'key: [' } });
    env.ctx.store.setText('{"mine":1}', { currentPath: '/d/mine.json' });
    await handleOpen(env.ctx);
    const missing = filesContext({ open: '/d/gone.json' });
    await handleOpen(missing.ctx);
    expect(env.ctx.store.get()).toMatchObject({ text: '{"mine":1}', currentPath: '/d/mine.json' });
    expect(env.titles()).toEqual([]);
    expect(env.messages()).toEqual(['error: YAML: unexpected end of flow sequence at line 1']);
    expect(missing.messages()).toEqual(['error: Unable to open file']);
  });

  it('Save without a file is Save As with untitled.json; a cancelled dialog says nothing', async () => {
    const env = filesContext({ save: null });
    env.ctx.store.setText('not json at all');
    await handleSave(env.ctx);
    expect(env.saveNames).toEqual(['untitled.json']);
    expect(env.messages()).toEqual([]);
  });

  it('writes invalid text unchanged and reports a failed write', async () => {
    const env = filesContext();
    env.ctx.store.setText('{broken', { currentPath: '/readonly/x.json' });
    await handleSave(env.ctx);
    expect(env.messages()).toEqual(['error: Permission denied']);
    env.ctx.store.update({ currentPath: '/d/x.json' });
    await handleSave(env.ctx);
    expect(env.written).toEqual([['/d/x.json', '{broken']]);
  });

  it('opens the launch file silently, and not at all when it cannot be read', async () => {
    const env = filesContext({ read: { '/d/a.json': '[1]' } });
    await openPath(env.ctx, '/d/missing.json');
    expect(env.messages()).toEqual([]);
    await openPath(env.ctx, '/d/a.json');
    expect(env.ctx.store.get()).toMatchObject({ text: '[1]', currentPath: '/d/a.json' });
  });
});

describe('views and opened files', () => {
  it('a view asked for while the launch file arrives shows that file, and a shown view follows a file opened later', async () => {
    let arrive: (text: string) => void = () => {};
    const env = filesContext({ open: '/d/b.json', read: { '/d/b.json': '[2]' } });
    Object.assign(env.ctx.bridge, {
      readFileText: vi.fn(() => new Promise<TextArg>((resolve) => (arrive = (text) => resolve(textArg(text))))),
    });
    const opening = openPath(env.ctx, '/d/big.json');
    const shown = parseAndShow(env.ctx, 'viewer');
    arrive('[1]');
    await opening;
    expect(await shown).toBe(true);
    const parse = env.ctx.calls.parseDocument as ReturnType<typeof vi.fn>;
    // One parse, of the file's text, not of the empty text before it.
    expect(parse.mock.calls.map((c) => c[0].text)).toEqual(['[1]']);
    expect(env.ctx.store.get()).toMatchObject({ activeTab: 'viewer', document: { id: 1 } });

    await handleOpen(env.ctx);
    await vi.waitFor(() => expect(env.ctx.store.get().document).toMatchObject({ id: 2 }));
    expect(parse.mock.calls.map((c) => c[0].text)).toEqual(['[1]', '[2]']);
  });
});

describe('import', () => {
  const file = (name: string, size: number, text = '[1]') => ({ name, size, type: '', text: async () => text });

  it('refuses a file over 200 MB, naming its size', async () => {
    const env = filesContext();
    await importFile(env.ctx, file('big.json', 314_572_800));
    expect(env.messages()).toEqual(['error: File is too large to import: the limit is 200 MB, this file is 300.00 MB.']);
    expect(env.ctx.calls.importText).not.toHaveBeenCalled();
  });

  it('turns performance mode on for a large JSON file, not for a converted one', async () => {
    const env = filesContext();
    env.ctx.store.update({ performanceMode: false });
    await importFile(env.ctx, file('data.yaml', 6_000_000, 'key: 1'));
    expect(env.ctx.store.get().performanceMode).toBe(false);
    await importFile(env.ctx, file('data.json', 6_000_000));
    expect(env.ctx.store.get().performanceMode).toBe(true);
    expect(env.messages()).toEqual([
      'success: YAML converted to JSON',
      'success: JSON file loaded',
      'info: Performance mode enabled for large file',
    ]);
    expect(env.ctx.store.get().currentPath).toBeNull();
  });

  it('reads a file whose byte-order mark says UTF-16', async () => {
    const env = filesContext();
    const bytes = new Uint8Array([0xfe, 0xff, 0, 0x5b, 0, 0x32, 0, 0x5d]);
    const blob = new Blob([bytes]);
    await importFile(env.ctx, { name: 'wide.json', size: bytes.length, type: '', text: () => blob.text(), slice: (a, b) => blob.slice(a, b), arrayBuffer: () => blob.arrayBuffer() });
    expect(env.ctx.store.get().text).toBe('[2]');
  });

  it('puts the raw text in the editor when the conversion fails', async () => {
    const env = filesContext();
    await importFile(env.ctx, file('bad.yaml', 6, 'key: ['));
    expect(env.ctx.store.get().text).toBe('key: [');
    expect(env.messages()).toEqual(['error: YAML: unexpected end of flow sequence at line 1']);
  });
});

describe('export', () => {
  function exportContext(answer: () => Promise<string | null | 'blank'>) {
    const saveExport = vi.fn(answer);
    const env = fakeContext(fakeCalls({ saveExport }));
    env.ctx.store.setText('[1]');
    return { ...env, saveExport };
  }

  it('hands the text to the host to write and tells success only once written', async () => {
    const env = exportContext(async () => '/home/ada/export.yaml');
    expect(await runExport(env.ctx, 'yaml')).toBe('saved');
    expect(env.saveExport).toHaveBeenCalledWith('yaml', exportFileName('yaml'), textArg('[1]'));
    expect(env.messages()).toEqual(['success: Exported as YAML successfully!']);
  });

  it('says nothing when the dialog is cancelled and shows a failed write', async () => {
    const cancelled = exportContext(async () => null);
    expect(await runExport(cancelled.ctx, 'csv')).toBe('cancelled');
    expect(cancelled.messages()).toEqual([]);
    const failed = exportContext(async () => Promise.reject('Disk full'));
    expect(await runExport(failed.ctx, 'csv')).toBe('failed');
    expect(failed.messages()).toEqual(['error: Disk full']);
  });

  it('warns on blank text and shows a writer failure', async () => {
    const blank = exportContext(async () => 'blank');
    blank.ctx.store.setText(' ');
    expect(await runExport(blank.ctx, 'json')).toBe('empty');
    const calls = fakeCalls({ saveExport: vi.fn(async () => Promise.reject(new Error('Unable to convert JSON to CSV'))) });
    const env = fakeContext(calls);
    env.ctx.store.setText('{');
    await runExport(env.ctx, 'csv');
    expect([...blank.messages(), ...env.messages()]).toEqual([
      'warning: No JSON content to export',
      'error: Unable to convert JSON to CSV',
    ]);
  });
});
