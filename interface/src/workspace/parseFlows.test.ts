import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeCalls, fakeContext } from '../testing/fakeWorkspace';
import { LiveParse, parseAndShow, parseText, startParsing, stopParsing, whileOpening } from './parseFlows';
import { transform } from './textActions';

afterEach(() => vi.useRealTimers());

describe('parse-and-show', () => {
  it('shows the tab and replaces the Document of a changed text, releasing the old one', async () => {
    const { ctx } = fakeContext();
    ctx.store.setText('{"a":1}');
    expect(await parseAndShow(ctx, 'viewer')).toBe(true);
    ctx.store.setText('{"a":2}');
    expect(await parseAndShow(ctx, 'stats')).toBe(true);
    expect(ctx.store.get()).toMatchObject({ activeTab: 'stats', document: { id: 2 }, lastParseDurationMs: 3, parsing: false });
    expect(ctx.calls.releaseDocument).toHaveBeenCalledWith(1);
  });

  it('keeps the Document of an unchanged text across tab changes, and parses anew after any text is set', async () => {
    const { ctx } = fakeContext();
    ctx.store.setText('{"a":1}');
    await parseAndShow(ctx, 'viewer');
    expect(await parseAndShow(ctx, 'stats')).toBe(true);
    expect(await parseAndShow(ctx, 'viewer')).toBe(true);
    expect(ctx.calls.parseDocument).toHaveBeenCalledTimes(1);
    expect(ctx.calls.releaseDocument).not.toHaveBeenCalled();
    expect(ctx.store.get()).toMatchObject({ activeTab: 'viewer', document: { id: 1 }, parsing: false });
    // A whole-text action that gives the same text back still counts as a new text.
    ctx.store.setText('{"a":1}', { textVersion: null });
    await parseAndShow(ctx, 'stats');
    expect(ctx.calls.parseDocument).toHaveBeenCalledTimes(2);
    // A text that changed while its parse was on the way is parsed again next time.
    let answer: () => void = () => {};
    vi.mocked(ctx.calls.parseDocument).mockImplementationOnce(
      () => new Promise((resolve) => (answer = () => resolve({ id: 9, durationMs: 1, summary: {} }))),
    );
    ctx.store.setText('[1]');
    const pending = parseAndShow(ctx, 'viewer');
    await vi.waitFor(() => expect(ctx.calls.parseDocument).toHaveBeenCalledTimes(3));
    ctx.store.setText('[2]');
    answer();
    await pending;
    expect(ctx.store.get().document).toMatchObject({ id: 9 });
    await parseAndShow(ctx, 'stats');
    expect(ctx.calls.parseDocument).toHaveBeenCalledTimes(4);
    expect(ctx.store.get().document).toMatchObject({ id: 3 });
  });

  it('parses again after a failed parse, and after an undo of a whole-text action', async () => {
    const { ctx } = fakeContext();
    ctx.store.setText('[1]');
    await parseAndShow(ctx, 'viewer');
    await transform(ctx, 'minify');
    ctx.store.setText('[1]');
    await parseAndShow(ctx, 'viewer');
    expect(ctx.calls.parseDocument).toHaveBeenCalledTimes(2);
    ctx.store.setText('bad');
    expect(await parseAndShow(ctx, 'viewer')).toBe(false);
    expect(await parseAndShow(ctx, 'viewer')).toBe(false);
    expect(ctx.calls.parseDocument).toHaveBeenCalledTimes(4);
  });

  it('keeps the tab and the Document on invalid text and says why', async () => {
    const { ctx, messages } = fakeContext();
    ctx.store.setText('{"a":1}');
    await parseAndShow(ctx, 'viewer');
    ctx.store.update({ activeTab: 'text' });
    ctx.store.setText('bad');
    expect(await parseAndShow(ctx, 'viewer')).toBe(false);
    expect(ctx.store.get()).toMatchObject({ activeTab: 'text', document: { id: 1 } });
    expect(messages()).toEqual(['error: Invalid JSON: Unexpected token at line 1']);
  });

  it('never answers a parse that comes back after the screen went, and releases what the core made', async () => {
    let answer: (value: { id: number; durationMs: number; summary: Record<string, unknown>; version: { id: number; length: number } }) => void = () => {};
    const calls = fakeCalls({ parseDocument: () => new Promise((resolve) => (answer = resolve)) });
    const { ctx } = fakeContext(calls);
    startParsing(ctx);
    ctx.store.setText('[1]');
    const pending = parseText(ctx);
    stopParsing(ctx);
    answer({ id: 5, durationMs: 1, summary: {}, version: { id: 9, length: 3 } });
    expect(await pending).toBeNull();
    expect(calls.releaseDocument).toHaveBeenCalledWith(5);
    expect(calls.releaseText).toHaveBeenCalledWith({ id: 9, length: 3 });
  });

  it('keeps the version the core holds the parsed text under, and the next action names it', async () => {
    const calls = fakeCalls({
      parseDocument: vi.fn(async ({ text }) => ({ id: 1, durationMs: 1, summary: {}, version: { id: 40, length: text.length } })),
    });
    const { ctx } = fakeContext(calls);
    ctx.store.setText('[1, 2]');
    await parseAndShow(ctx, 'viewer');
    await transform(ctx, 'minify');
    expect(calls.transform).toHaveBeenCalledWith('minify', { text: '[1, 2]', version: { id: 40, length: 6 } });
    // The action's new text has no version of its own here: the old one is released.
    expect(ctx.store.get()).toMatchObject({ text: '[[1, 2]]', textVersion: null });
    expect(calls.releaseText).toHaveBeenCalledWith({ id: 40, length: 6 });
  });
});

describe('live parse of dual mode', () => {
  it('parses once after typing stops for 250 ms and never applies an older answer', async () => {
    vi.useFakeTimers();
    const answers: ((value: { id: number; durationMs: number; summary: Record<string, unknown> }) => void)[] = [];
    const calls = fakeCalls({ parseDocument: () => new Promise((resolve) => answers.push(resolve)) });
    const { ctx } = fakeContext(calls);
    const live = new LiveParse(ctx);
    live.start();
    for (const text of ['{', '{"', '{"a":1}']) {
      ctx.store.setText(text);
      live.textChanged();
      await vi.advanceTimersByTimeAsync(100);
    }
    await vi.advanceTimersByTimeAsync(250);
    expect(answers).toHaveLength(1);
    // A newer edit makes the pending answer stale.
    ctx.store.setText('{"a":2}');
    live.textChanged();
    answers[0]({ id: 7, durationMs: 1, summary: {} });
    await vi.advanceTimersByTimeAsync(0);
    expect(ctx.store.get().document).toBeNull();
    expect(ctx.calls.releaseDocument).toHaveBeenCalledWith(7);
    await vi.advanceTimersByTimeAsync(250);
    answers[1]({ id: 8, durationMs: 1, summary: {} });
    await vi.advanceTimersByTimeAsync(0);
    expect(ctx.store.get()).toMatchObject({ document: { id: 8 }, parsing: false });
  });

  it('parses a file that was on its way in once, not the text before it as well', async () => {
    vi.useFakeTimers();
    const { ctx } = fakeContext();
    const live = new LiveParse(ctx);
    ctx.store.onTextChange(() => live.textChanged());
    let arrive: () => void = () => {};
    void whileOpening(ctx, new Promise<void>((resolve) => (arrive = resolve)));
    live.start();
    await vi.advanceTimersByTimeAsync(1000);
    ctx.store.setText('[1]');
    arrive();
    await vi.advanceTimersByTimeAsync(250);
    expect(ctx.calls.parseDocument).toHaveBeenCalledTimes(1);
    expect(ctx.store.get()).toMatchObject({ document: { id: 1 }, parsing: false });
  });

  it('keeps the last valid Document under an error, cleared when dual mode goes off', async () => {
    vi.useFakeTimers();
    const { ctx } = fakeContext();
    const live = new LiveParse(ctx);
    live.start();
    ctx.store.setText('[1]');
    await vi.advanceTimersByTimeAsync(250);
    ctx.store.setText('bad');
    live.textChanged();
    await vi.advanceTimersByTimeAsync(250);
    expect(ctx.store.get()).toMatchObject({ document: { id: 1 }, dualParseError: 'Unexpected token at line 1' });
    live.stop();
    expect(ctx.store.get().dualParseError).toBeNull();
  });
});
