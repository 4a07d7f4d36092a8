import { describe, expect, it } from 'vitest';
import { t } from '../../shell/LocaleService';
import { claimText } from './claimText';
import type { ClaimAnnotation } from './jwtCalls';

const claim = (over: Partial<ClaimAnnotation>): ClaimAnnotation => ({
  name: 'exp',
  seconds: 1700000000,
  utc: '2023-11-14T22:13:20.000Z',
  inCalendar: true,
  status: 'ok',
  ...over,
});

describe('claim chip text', () => {
  it.each([
    [{ status: 'ok' }, '2023-11-14T22:13:20.000Z'],
    [{ name: 'iat', status: 'none' }, '2023-11-14T22:13:20.000Z'],
    [{ status: 'expired' }, '2023-11-14T22:13:20.000Z \u00b7 expired'],
    [{ name: 'nbf', status: 'not-yet-valid' }, '2023-11-14T22:13:20.000Z \u00b7 not yet valid'],
    [{ inCalendar: false, utc: '', seconds: 1e20, status: 'expired' }, 'Out of range (100000000000000000000 s) \u00b7 expired'],
  ] as [Partial<ClaimAnnotation>, string][])('%j reads %j', (over, text) => {
    expect(claimText(claim(over), t)).toBe(text);
  });
});
