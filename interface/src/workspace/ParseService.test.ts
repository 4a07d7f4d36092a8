import { describe, expect, it } from 'vitest';
import { fakeCalls } from '../testing/fakeWorkspace';
import { ParseService } from './ParseService';

function deferredCalls() {
  const waiting: ((value: { id: number; durationMs: number; summary: Record<string, unknown> }) => void)[] = [];
  const calls = fakeCalls({
    parseDocument: (text: string) =>
      new Promise((resolve, reject) => {
        if (text === 'bad') reject(new Error(''));
        else waiting.push(resolve);
      }),
  });
  return { calls, waiting };
}

describe('ParseService', () => {
  it('hands each answer to the caller of its request, in any order', async () => {
    const { calls, waiting } = deferredCalls();
    const service = new ParseService(calls);
    service.start();
    const first = service.parseJson('1');
    const second = service.parseJson('2');
    waiting[1]({ id: 20, durationMs: 4.6, summary: {} });
    waiting[0]({ id: 10, durationMs: 1, summary: {} });
    expect((await first).document?.id).toBe(10);
    expect((await second).document?.id).toBe(20);
    expect(service.pendingCount).toBe(0);
  });

  it('never answers callers still pending when stopped', async () => {
    const { calls, waiting } = deferredCalls();
    const service = new ParseService(calls);
    service.start();
    let answered = false;
    service.parseJson('1').then(() => (answered = true));
    service.stop();
    waiting[0]({ id: 1, durationMs: 1, summary: {} });
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(answered).toBe(false);
  });

  it('answers a failure as a value, "Invalid JSON" when it has no message', async () => {
    const service = new ParseService(deferredCalls().calls);
    service.start();
    expect(await service.parseJson('bad')).toEqual({ document: null, error: 'Invalid JSON', durationMs: 0 });
  });
});
