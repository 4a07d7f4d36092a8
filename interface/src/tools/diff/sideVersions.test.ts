import { describe, expect, it, vi } from 'vitest';
import { SideVersions } from './sideVersions';

const v = (id: number, length: number) => ({ id, length });

function setup() {
  const calls = { release: vi.fn() };
  const sides = new SideVersions(calls);
  return { calls, sides };
}

describe('side versions', () => {
  it('names a side by its version only while the host holds exactly that text', () => {
    const { calls, sides } = setup();
    sides.setText('left', 'ab');
    sides.setText('right', '{}');
    sides.answered({ left: 'ab', right: '{}' }, { left: v(1, 2), right: v(2, 2) });
    expect(sides.named('left', 'ab').version).toEqual(v(1, 2));
    // Same length, other text: sent again, never named.
    expect(sides.named('left', 'ac').version).toBeNull();
    expect(calls.release).not.toHaveBeenCalled();
  });

  it('drops the versions of an answer whose side changed meanwhile', () => {
    const { calls, sides } = setup();
    sides.setText('left', 'a');
    sides.setText('left', 'b');
    sides.answered({ left: 'a', right: '' }, { left: v(1, 1), right: v(2, 0) });
    expect(calls.release).toHaveBeenCalledWith(v(1, 1));
    expect(sides.named('left', 'b').version).toBeNull();
    expect(sides.named('right', '').version).toEqual(v(2, 0));
  });

  it('lends the version to the first edit of the held text, and not after an edit still on its way', () => {
    const { calls, sides } = setup();
    const left = sides.holder('left');
    sides.setText('left', 'abc');
    sides.answered({ left: 'abc', right: '' }, { left: v(1, 3), right: v(2, 0) });
    expect(left.takeVersion()).toEqual(v(1, 3));
    // The edit's text has not arrived; an answer for the old text then comes in.
    sides.answered({ left: 'abc', right: '' }, { left: v(3, 3), right: v(2, 0) });
    expect(calls.release).toHaveBeenCalledWith(v(3, 3));
    expect(left.takeVersion()).toBeNull();
    sides.setText('left', 'abcde');
    left.adoptVersion('abcde', v(4, 5));
    expect(sides.named('left', 'abcde').version).toEqual(v(4, 5));
    left.adoptVersion('abcdf', v(5, 5));
    expect(calls.release).toHaveBeenCalledWith(v(5, 5));
  });

  it('swaps the held versions with the texts', () => {
    const { sides } = setup();
    sides.setText('left', 'L');
    sides.setText('right', 'RR');
    sides.answered({ left: 'L', right: 'RR' }, { left: v(1, 1), right: v(2, 2) });
    sides.swap();
    expect(sides.named('left', 'RR').version).toEqual(v(2, 2));
    expect(sides.named('right', 'L').version).toEqual(v(1, 1));
    expect(sides.holder('left').takeVersion()).toEqual(v(2, 2));
  });

  it('lets go of an overtaken answer without freeing what a side still holds', () => {
    const { calls, sides } = setup();
    sides.setText('left', 'L');
    sides.setText('right', 'RR');
    sides.answered({ left: 'L', right: 'RR' }, { left: v(1, 1), right: v(2, 2) });
    // A comparison named both sides, then a swap overtook it: its versions moved across.
    sides.swap();
    sides.answered({ left: 'L', right: 'RR' }, { left: v(1, 1), right: v(2, 2) });
    expect(calls.release).not.toHaveBeenCalled();
    // One that held a side afresh meanwhile lets that one go.
    sides.answered({ left: 'L', right: 'RR' }, { left: v(3, 1), right: v(2, 2) });
    expect(calls.release.mock.calls).toEqual([[v(3, 1)]]);
  });

  it('lets go of whatever arrives after the screen is left', () => {
    const { calls, sides } = setup();
    const left = sides.holder('left');
    sides.setText('left', 'a');
    sides.answered({ left: 'a', right: '' }, { left: v(1, 1), right: v(2, 0) });
    sides.dispose();
    expect(calls.release.mock.calls).toEqual([[v(1, 1)], [v(2, 0)]]);
    sides.answered({ left: 'a', right: '' }, { left: v(3, 1), right: v(4, 0) });
    left.adoptVersion('a', v(5, 1));
    expect(calls.release.mock.calls.slice(2)).toEqual([[v(3, 1)], [v(4, 0)], [v(5, 1)]]);
  });
});
