// Where a replacement text differs from the text shown: the lengths of the common start
// and end. A conversion after one typed key changes only a few units of a long result,
// and editing those few is far cheaper than replacing the whole text. Each length is
// found by halving, comparing slices natively instead of walking unit by unit.

export interface Span {
  /** Units at the start that both texts share. */
  prefix: number;
  /** Units at the end that both share, not overlapping the prefix in either. */
  suffix: number;
}

function commonLength(limit: number, same: (n: number) => boolean): number {
  let low = 0;
  let high = limit;
  while (low < high) {
    const middle = Math.ceil((low + high) / 2);
    if (same(middle)) low = middle;
    else high = middle - 1;
  }
  return low;
}

const isHigh = (unit: number) => unit >= 0xd800 && unit <= 0xdbff;
const isLow = (unit: number) => unit >= 0xdc00 && unit <= 0xdfff;

/** The shared start and end, never ending or starting inside a surrogate pair (an editor cannot place a position there). */
export function changedSpan(before: string, after: string): Span {
  const shorter = Math.min(before.length, after.length);
  let prefix = commonLength(shorter, (n) => before.slice(0, n) === after.slice(0, n));
  if (prefix > 0 && isHigh(before.charCodeAt(prefix - 1))) prefix -= 1;
  let suffix = commonLength(shorter - prefix, (n) => before.slice(before.length - n) === after.slice(after.length - n));
  if (suffix > 0 && isLow(before.charCodeAt(before.length - suffix))) suffix -= 1;
  return { prefix, suffix };
}
