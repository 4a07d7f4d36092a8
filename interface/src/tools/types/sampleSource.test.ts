import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TextVersion } from '../../bridge/textVersion';
import { CHECK_DELAY_MS, SampleSource } from './sampleSource';
import type { TypesCalls } from './typesCalls';

function fakeCalls(parses: (text: string) => boolean, held = false) {
  const released: number[] = [];
  const checked: string[] = [];
  let ids = 0;
  const calls: TypesCalls = {
    check: async (text) => {
      checked.push(text);
      const version: TextVersion | null = held ? { id: ++ids, length: text.length } : null;
      return { parses: parses(text), version };
    },
    generate: async () => '',
    release: (version) => released.push(version.id),
  };
  return { calls, released, checked };
}

const valid = (text: string) => {
  try {
    JSON.parse(text.trim() === '' ? '{}' : text);
    return true;
  } catch {
    return false;
  }
};

describe('type generator sample', () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] }));
  afterEach(() => vi.useRealTimers());

  it('has no value until a text parses, then keeps the last one that did', async () => {
    const { calls } = fakeCalls(valid);
    const source = new SampleSource(calls);
    expect(source.lastGood()).toBeNull();
    source.edit('{"a"');
    await source.settled();
    expect(source.lastGood()).toBeNull();
    source.edit('{"a":1}');
    await source.settled();
    source.edit('{"a":1,');
    await source.settled();
    expect(source.lastGood()?.text).toBe('{"a":1}');
    source.edit('');
    await source.settled();
    expect(source.lastGood()?.text).toBe('');
  });

  it('checks only the latest of quick edits, and Generate does not wait for the pause', async () => {
    const { calls, checked } = fakeCalls(valid);
    const source = new SampleSource(calls);
    source.edit('[');
    source.edit('[1');
    source.edit('[1]');
    vi.advanceTimersByTime(CHECK_DELAY_MS - 1);
    expect(checked).toEqual([]);
    await source.settled();
    expect(checked).toEqual(['[1]']);
    expect(source.lastGood()?.text).toBe('[1]');
  });

  it('releases the host copies it no longer needs', async () => {
    const { calls, released } = fakeCalls(valid, true);
    const source = new SampleSource(calls);
    source.edit('[1]');
    await source.settled();
    expect(source.lastGood()?.version).toEqual({ id: 1, length: 3 });
    source.edit('[1');
    await source.settled();
    source.edit('[2]');
    await source.settled();
    expect(released).toEqual([2, 1]);
    source.dispose();
    expect(released).toEqual([2, 1, 3]);
  });
});
