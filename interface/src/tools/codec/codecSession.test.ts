import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { CodecCalls, Direction } from './codecCalls';
import { CodecSession, CONVERT_DELAY_MS, MAX_CONVERT_UNITS } from './codecSession';

interface Pending {
  direction: Direction;
  scheme: string;
  text: string;
  signal: AbortSignal;
  resolve(text: string): void;
  reject(error: Error): void;
}

function fakeCalls() {
  const pending: Pending[] = [];
  const calls: CodecCalls = {
    convert: (direction, scheme, text, signal) =>
      new Promise((resolve, reject) => pending.push({ direction, scheme, text, signal, resolve, reject })),
  };
  return { calls, pending };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('encoder/decoder session', () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] }));
  afterEach(() => vi.useRealTimers());

  it('converts once typing pauses, with the latest text only', async () => {
    const { calls, pending } = fakeCalls();
    const session = new CodecSession(calls);
    session.editDecoded('H');
    session.editDecoded('Hi');
    vi.advanceTimersByTime(CONVERT_DELAY_MS - 1);
    expect(pending).toHaveLength(0);
    vi.advanceTimersByTime(1);
    expect(pending.map((p) => [p.direction, p.scheme, p.text])).toEqual([['encode', 'base64', 'Hi']]);
    pending[0].resolve('SGk=');
    vi.useRealTimers();
    await settle();
    expect(session.snapshot).toMatchObject({ decoded: 'Hi', encoded: 'SGk=' });
  });

  it('drops an answer overtaken by an edit of the other field', async () => {
    const { calls, pending } = fakeCalls();
    const session = new CodecSession(calls);
    session.editEncoded('SGk=');
    vi.advanceTimersByTime(CONVERT_DELAY_MS);
    session.editDecoded('Yo');
    expect(pending[0].signal.aborted).toBe(true);
    pending[0].resolve('Hi');
    vi.advanceTimersByTime(CONVERT_DELAY_MS);
    pending[1].resolve('WW8=');
    vi.useRealTimers();
    await settle();
    expect(session.snapshot).toMatchObject({ encoded: 'WW8=', decoded: 'Yo' });
  });

  it('shows a failed conversion as its line in the other field', async () => {
    const { calls, pending } = fakeCalls();
    const session = new CodecSession(calls);
    session.editEncoded('%');
    vi.advanceTimersByTime(CONVERT_DELAY_MS);
    pending[0].reject(new Error('Error decoding: URI malformed'));
    vi.useRealTimers();
    await settle();
    expect(session.snapshot.decoded).toBe('Error decoding: URI malformed');
  });

  it('re-encodes the decoded text at once under a new scheme', () => {
    const { calls, pending } = fakeCalls();
    const session = new CodecSession(calls);
    session.editDecoded('Hi');
    session.chooseScheme('hex');
    expect(pending.map((p) => [p.direction, p.scheme, p.text])).toEqual([['encode', 'hex', 'Hi']]);
    vi.advanceTimersByTime(CONVERT_DELAY_MS);
    expect(pending).toHaveLength(1);
  });

  it('refuses an edit over the bound, keeping the field, and says so until a smaller edit', () => {
    const { calls, pending } = fakeCalls();
    const session = new CodecSession(calls);
    session.editDecoded('Hi');
    vi.advanceTimersByTime(CONVERT_DELAY_MS);
    const huge = 'a'.repeat(MAX_CONVERT_UNITS + 1);
    session.editDecoded(huge);
    session.editEncoded(huge);
    vi.advanceTimersByTime(CONVERT_DELAY_MS);
    expect(pending).toHaveLength(1);
    expect(session.snapshot).toMatchObject({ decoded: 'Hi', encoded: '', tooLarge: huge.length });
    session.editDecoded('a');
    expect(session.snapshot.tooLarge).toBeNull();
  });
});
