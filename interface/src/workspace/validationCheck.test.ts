import { afterEach, describe, expect, it, vi } from 'vitest';
import type { TextArg } from '../bridge/textVersion';
import { fakeCalls, fakeContext } from '../testing/fakeWorkspace';
import { ValidationCheck, exceedsCeiling } from './validationCheck';

afterEach(() => vi.useRealTimers());

const reason = 'JSON nesting exceeds 64 levels Please check your JSON and try again. Or use the JSON Fixer to fix your JSON.';

function setup() {
  const replies: Record<string, { ok: boolean; reason?: string; markup?: boolean; blank?: boolean }> = {
    ' \n': { ok: true, blank: true },
    deep: { ok: false, reason },
    markup: { ok: true, markup: true },
    plain: { ok: true, markup: false },
  };
  const calls = fakeCalls({ validate: vi.fn(async ({ text }: TextArg) => replies[text]) });
  const env = fakeContext(calls);
  const check = new ValidationCheck(env.ctx);
  const type = async (text: string) => {
    env.ctx.store.setText(text);
    check.textChanged();
    await vi.advanceTimersByTimeAsync(600);
  };
  return { ...env, check, type, calls };
}

describe('validation check', () => {
  it('warns once per repeated reason and again after a valid text', async () => {
    vi.useFakeTimers();
    const { type, messages } = setup();
    await type('deep');
    await type('deep');
    await type('plain');
    await type('deep');
    expect(messages()).toEqual([`warning: ${reason}`, `warning: ${reason}`]);
  });

  it('announces markup once until a text without markup is checked', async () => {
    vi.useFakeTimers();
    const { type, messages } = setup();
    await type('markup');
    await type('markup');
    await type('plain');
    await type('markup');
    expect(messages().filter((m) => m.startsWith('info'))).toHaveLength(2);
  });

  it('waits for 600 ms of quiet, and blank text (which the core does not check) changes nothing', async () => {
    vi.useFakeTimers();
    const { ctx, check, calls, type, messages } = setup();
    check.textChanged();
    await vi.advanceTimersByTimeAsync(300);
    ctx.store.setText(' \n');
    check.textChanged();
    await vi.advanceTimersByTimeAsync(1000);
    expect(vi.mocked(calls.validate).mock.calls.map(([arg]) => arg.text)).toEqual([' \n']);
    // The last warning still stands after blank text: the same reason is not repeated.
    await type('deep');
    await type(' \n');
    await type('deep');
    expect(messages()).toEqual([`warning: ${reason}`]);
  });

  it('measures the ceiling in UTF-8 bytes', () => {
    expect(exceedsCeiling('é'.repeat(6), 11)).toBe(true);
    expect(exceedsCeiling('e'.repeat(6), 11)).toBe(false);
  });
});
