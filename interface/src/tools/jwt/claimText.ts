// The words of a claim chip: its UTC time, then its status.
import { fill } from '../../views/table/format';
import type { ClaimAnnotation } from './jwtCalls';

/** The token field takes at most this many UTF-16 units. */
export const MAX_TOKEN_UNITS = 32768;

export function claimText(claim: ClaimAnnotation, t: (key: string) => string): string {
  const time = claim.inCalendar ? claim.utc : fill(t('jwt.outOfRange'), { seconds: claim.seconds });
  if (claim.status === 'expired') return time + t('jwt.expired');
  if (claim.status === 'not-yet-valid') return time + t('jwt.notYetValid');
  return time;
}
