import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeCalls, fakeContext } from '../testing/fakeWorkspace';
import { LiveParse, parseAndShow } from './parseFlows';

afterEach(() => vi.useRealTimers());

describe('parse-and-show', () => {
  it('shows the tab and replaces the Document, releasing the old one', async () => {
    const { ctx } = fakeContext();
    ctx.store.setText('{"a":1}');
    expect(await parseAndShow(ctx, 'viewer')).toBe(true);
    expect(await parseAndShow(ctx, 'stats')).toBe(true);
    expect(ctx.store.get()).toMatchObject({ activeTab: 'stats', document: { id: 2 }, lastParseDurationMs: 3, parsing: false });
    expect(ctx.calls.releaseDocument).toHaveBeenCalledWith(1);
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
