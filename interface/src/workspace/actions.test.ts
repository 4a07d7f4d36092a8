import { describe, expect, it, vi } from 'vitest';
import type { TextArg } from '../bridge/textVersion';
import { fakeCalls, fakeContext } from '../testing/fakeWorkspace';
import { runFix } from './fixAction';
import { clear, copy, paste, transform } from './textActions';
import { whileOpening } from './parseFlows';

describe('text actions', () => {
  it('answers blank text with "Please add JSON first!" and leaves it', async () => {
    const calls = fakeCalls({
      transform: vi.fn(async () => ({ changed: false, text: '', notice: 'info' as const, code: 'addJsonFirst', detail: '' })),
    });
    const { ctx, messages } = fakeContext(calls);
    ctx.store.setText('  \u2028 ');
    copy(ctx);
    await transform(ctx, 'beautify');
    await runFix(ctx);
    expect(messages()).toEqual(Array(3).fill('info: Please add JSON first!'));
    expect(ctx.store.get().text).toBe('  \u2028 ');
  });

  it('pastes the clipboard, but an empty clipboard changes nothing', async () => {
    const env = fakeContext();
    env.ctx.store.setText('{"keep":true}');
    await paste(env.ctx);
    expect(env.ctx.store.get().text).toBe('{"keep":true}');
    env.setClipboard('[1]');
    await paste(env.ctx);
    expect(env.ctx.store.get().text).toBe('[1]');
    env.ctx.clipboard.readText = vi.fn(async () => Promise.reject(new Error('denied')));
    await paste(env.ctx);
    expect(env.messages()).toEqual(['success: Pasted from clipboard!', 'error: Failed to read clipboard']);
  });

  it('replaces the text with the core result and tells how it went', async () => {
    const calls = fakeCalls({
      transform: vi.fn(async (action: string, { text }: TextArg) => {
        const base = { changed: false, text: '', notice: 'none' as const, code: '', detail: '' };
        if (action === 'parse') return { ...base, notice: 'info' as const, code: 'notAString' };
        if (text === 'bad') return { ...base, notice: 'error' as const, code: 'invalidJson', detail: 'Expected a value at line 1 column 1' };
        if (action === 'minify') return { ...base, changed: true, text: `${action}(${text})` };
        return { ...base, changed: true, text: `${action}(${text})`, notice: 'success' as const, code: 'formatted' };
      }),
    });
    const { ctx, shown, messages } = fakeContext(calls);
    ctx.store.setText('1');
    await transform(ctx, 'beautify');
    await transform(ctx, 'minify');
    expect(ctx.store.get().text).toBe('minify(beautify(1))');
    await transform(ctx, 'parse');
    ctx.store.setText('bad');
    await transform(ctx, 'stringify');
    expect(ctx.store.get().text).toBe('bad');
    expect(messages()).toEqual([
      'success: JSON formatted successfully!',
      'info: JSON is already parsed \u2014 it is not a string.',
      'error: (element)',
    ]);
    // The invalid-JSON notice names the parser's message and offers the fix.
    // The invalid-JSON notice names the parser's message once, and offers the fix.
    const notice = JSON.stringify(shown[2][1]);
    expect(notice).toContain('"Invalid JSON: Expected a value at line 1 column 1"');
    expect(notice).toContain('Click here to auto-fix');
  });

  it('drops a result when the text changed while the core worked', async () => {
    type Reply = Awaited<ReturnType<ReturnType<typeof fakeCalls>['transform']>>;
    let finish: (value: Reply) => void = () => {};
    const calls = fakeCalls({ transform: () => new Promise<Reply>((resolve) => (finish = resolve)) });
    const { ctx } = fakeContext(calls);
    ctx.store.setText('[1]');
    const pending = transform(ctx, 'beautify');
    ctx.store.setText('[1, 2]');
    finish({ changed: true, text: '[\n  1\n]', notice: 'success', code: 'formatted', detail: '' });
    await pending;
    expect(ctx.store.get().text).toBe('[1, 2]');
  });

  it('waits for a file still arriving and works on it, not on the text before it', async () => {
    const calls = fakeCalls({
      transform: vi.fn(async (_action, text: TextArg) => ({ changed: true, text: `<${text.text}>`, notice: 'none' as const, code: '', detail: '' })),
      repair: vi.fn(async (text: TextArg) => ({ status: 'fixed' as const, fixed: `fixed ${text.text}`, success: true, changes: [] })),
    });
    const { ctx } = fakeContext(calls);
    ctx.store.setText('[0]');
    let land: () => void = () => {};
    void whileOpening(ctx, new Promise<void>((resolve) => (land = resolve)).then(() => ctx.store.setText('[1]')));
    const minified = transform(ctx, 'minify');
    const fixed = runFix(ctx);
    land();
    await minified;
    await fixed;
    expect(calls.transform).toHaveBeenCalledWith('minify', expect.objectContaining({ text: '[1]' }));
    expect(calls.repair).toHaveBeenCalledWith(expect.objectContaining({ text: '[1]' }));
    // Both began on the same text: the later answer finds it changed and leaves it.
    expect(ctx.store.get().text).toBe('<[1]>');
  });

  it('clears, even an empty editor', () => {
    const { ctx, messages } = fakeContext();
    clear(ctx);
    ctx.store.setText('x');
    clear(ctx);
    expect(ctx.store.get().text).toBe('');
    expect(messages()).toEqual(['info: Editor cleared', 'info: Editor cleared']);
  });
});

describe('Fix', () => {
  it.each([
    ['valid text', { status: 'valid', fixed: '{\n  "a": 1\n}', success: true, changes: ['JSON is already valid'] }, '{"a":1}', 'info: JSON is already valid!'],
    ['a full repair', { status: 'fixed', fixed: '{\n  "a": 1\n}', success: true, changes: ['Removed trailing commas', 'JSON successfully fixed and formatted!'] }, '{\n  "a": 1\n}', 'success: JSON fixed successfully!'],
    ['a partial repair', { status: 'partial', fixed: '{"a": bad', success: false, changes: ['Some fixes applied but JSON is still invalid'] }, '{"a": bad', 'warning: Partial fix applied. Some errors may remain.'],
    ['no repair', { status: 'failed', fixed: '{"a":1', success: false, changes: ['Could not fix automatically'] }, '{"a":1', 'error: Could not fix JSON automatically.'],
  ] as const)('%s', async (_name, reply, text, message) => {
    const calls = fakeCalls({ repair: vi.fn(async () => ({ ...reply, changes: [...reply.changes] })) });
    const { ctx, messages } = fakeContext(calls);
    ctx.store.setText(reply.status === 'valid' ? '{"a":1}' : '{"a":1');
    await runFix(ctx);
    expect(ctx.store.get().text).toBe(text);
    expect(ctx.store.get().fixing).toBe(false);
    expect(messages()).toEqual([message]);
    // A full repair also sets the Document; a partial one tries (and here fails).
    if (reply.success && reply.changes.length > 1) expect(ctx.store.get().document).not.toBeNull();
  });

  it('ignores a second Fix while one is running', async () => {
    type Reply = { status: 'fixed'; fixed: string; success: boolean; changes: string[] };
    let finish: (value: Reply) => void = () => {};
    const calls = fakeCalls({ repair: vi.fn(() => new Promise<Reply>((resolve) => (finish = resolve))) });
    const { ctx } = fakeContext(calls);
    ctx.store.setText('{a:1}');
    const first = runFix(ctx);
    await runFix(ctx);
    expect(calls.repair).toHaveBeenCalledTimes(1);
    finish({ status: 'fixed', fixed: '{\n  "a": 1\n}', success: true, changes: ['x'] });
    await first;
  });
});
