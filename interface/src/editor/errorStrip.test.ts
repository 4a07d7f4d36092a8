import { describe, expect, it } from 'vitest';
import { tickLabel, tickTop } from './errorStrip';

describe('error strip ticks', () => {
  it('puts line 1 at the top and the last line at the bottom of the strip, never below', () => {
    expect(tickTop(0, 5000, 400)).toBe(0);
    expect(tickTop(4990, 5000, 400)).toBe(388);
    expect(tickTop(2500, 5000, 400)).toBe(194);
    expect(tickTop(100, 0, 0)).toBe(0);
  });

  it('labels a tick with its severity, line and message', () => {
    expect(tickLabel({ severity: 'warning', line: 7, message: 'Trailing comma' })).toBe('Warning on line 7: Trailing comma');
  });
});
