// How a difference reads in the list: values as compact JSON, clamped so one huge
// value cannot make a row (or the page) heavy; the whole value is in the row's tooltip.
import type { DiffEntry } from './diffCalls';

export const SHOWN_VALUE_CHARS = 64;

export function compactJson(value: unknown): string {
  return JSON.stringify(value === undefined ? null : value);
}

export function shownValue(value: unknown): { text: string; whole: string; clamped: boolean } {
  const whole = compactJson(value);
  if (whole.length <= SHOWN_VALUE_CHARS) return { text: whole, whole, clamped: false };
  return { text: `${whole.slice(0, SHOWN_VALUE_CHARS - 1)}…`, whole, clamped: true };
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
