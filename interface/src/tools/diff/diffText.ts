// How a difference reads in the list: values as compact JSON, clamped so one huge
// value cannot make a row (or the page) heavy; a click copies the whole value.
import type { DiffEntry, ValueKey } from './diffCalls';

export const SHOWN_VALUE_CHARS = 64;

export function compactJson(value: unknown): string {
  return JSON.stringify(value === undefined ? null : value);
}

/**
 * How a value reads in a row. A value the core clipped comes as the start of its text
 * (`clipped`) and is always clamped; its whole text is then fetched on demand (null here).
 */
export function shownValue(value: unknown, clipped?: string): { text: string; whole: string | null; clamped: boolean } {
  if (clipped !== undefined) return { text: `${clipped.slice(0, SHOWN_VALUE_CHARS - 1)}…`, whole: null, clamped: true };
  const whole = compactJson(value);
  if (whole.length <= SHOWN_VALUE_CHARS) return { text: whole, whole, clamped: false };
  return { text: `${whole.slice(0, SHOWN_VALUE_CHARS - 1)}…`, whole, clamped: true };
}

/** The whole of a value the core clipped, as compact JSON. */
export type WholeValue = (entry: DiffEntry, key: ValueKey) => Promise<string>;

/** Asks the core for an entry again, whole, for a value the list shows clipped. */
export function wholeValueOf(fetch: (index: number) => Promise<DiffEntry | undefined>): WholeValue {
  return async (entry, key) => {
    if (entry.index === undefined) throw new Error('unnumbered entry');
    const full = await fetch(entry.index);
    if (!full || full.path !== entry.path) throw new Error('the comparison changed');
    return compactJson(full[key]);
  };
}

/** The summary line's count: "1 difference found", "12 differences found". */
export function summaryKey(count: number): 'diff.noDifferences' | 'diff.oneDifference' | 'diff.differences' {
  if (count === 0) return 'diff.noDifferences';
  return count === 1 ? 'diff.oneDifference' : 'diff.differences';
}

export function entryPath(entry: DiffEntry, rootLabel: string): string {
  return entry.path === '' ? rootLabel : entry.path;
}

export const MIN_PANEL = 100;
export const MAX_PANEL = 600;

/** Panel height while dragging its header: dragging up enlarges it. */
export function draggedHeight(startHeight: number, startY: number, y: number): number {
  return Math.min(MAX_PANEL, Math.max(MIN_PANEL, startHeight + (startY - y)));
}
