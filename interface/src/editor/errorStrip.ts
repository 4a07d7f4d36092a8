// Where the error overview strip draws its ticks, and what they say.

export const TICK_HEIGHT = 12;
export const MIN_STRIP_WIDTH = 10;

export type TickSeverity = 'error' | 'warning';

export interface StripTick {
  severity: TickSeverity;
  line: number;
  column: number;
  message: string;
  top: number;
}

/** Top of a tick for a line `lineOffset` pixels below the text's top, in a ruler `rulerHeight` high. */
export function tickTop(lineOffset: number, scrollHeight: number, rulerHeight: number): number {
  const h = Math.max(1, scrollHeight);
  const r = Math.max(1, rulerHeight);
  const y = (lineOffset / h) * r;
  return Math.max(0, Math.min(y - TICK_HEIGHT / 2, r - TICK_HEIGHT));
}

export function tickLabel(tick: Pick<StripTick, 'severity' | 'line' | 'message'>): string {
  return `${tick.severity === 'error' ? 'Error' : 'Warning'} on line ${tick.line}: ${tick.message}`;
}

export const TICK_COLOURS: Record<'light' | 'dark', Record<TickSeverity, string>> = {
  light: { error: '#dc2626', warning: '#d97706' },
  dark: { error: '#f87171', warning: '#fbbf24' },
};
