import { describe, expect, it } from 'vitest';
import { changedSpan } from './changedSpan';

function apply(before: string, after: string): string {
  const { prefix, suffix } = changedSpan(before, after);
  return before.slice(0, prefix) + after.slice(prefix, after.length - suffix) + before.slice(before.length - suffix);
}

describe('changedSpan', () => {
  it.each([
    ['', '', 0, 0],
    ['', 'abc', 0, 0],
    ['abc', '', 0, 0],
    ['abc', 'abc', 3, 0],
    ['SGVsbG8=', 'SGVsbG8h', 7, 0],
    ['abcdef', 'abXYef', 2, 2],
    ['aaaa', 'aaaaaa', 4, 0],
    ['aaaaaa', 'aaaa', 4, 0],
    ['xaaa', 'aaa', 0, 3],
    ['abab', 'ab', 2, 0],
    // A pair whose second half differs is replaced whole, never split.
    ['a\ud83d\ude00', 'a\ud83d\ude01', 1, 0],
    ['\ud83d\ude00b', '\ud83e\ude00b', 0, 1],
  ])('%j to %j keeps %i at the start and %i at the end', (before, after, prefix, suffix) => {
    expect(changedSpan(before, after)).toEqual({ prefix, suffix });
    expect(apply(before, after)).toBe(after);
  });

  it('rebuilds the new text from any pair (shared runs at both ends never overlap)', () => {
    const pieces = ['', 'a', 'ab', 'ba', 'aab', '\u00e9', '\ud83d\ude00'];
    for (const before of pieces) for (const after of pieces) expect(apply(before + 'xx' + before, after + 'xx' + after)).toBe(after + 'xx' + after);
  });
});
