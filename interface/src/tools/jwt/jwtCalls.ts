// The core call behind the JWT decoder. Decoding failures are part of the answer
// (`error`), not failed calls; the token travels as a JSON string (at most 32 KB).
import { core, type CoreClient } from '../../bridge/core';

export type ClaimStatus = 'none' | 'ok' | 'not-yet-valid' | 'expired';

export interface ClaimAnnotation {
  name: 'iat' | 'nbf' | 'exp';
  seconds: number;
  /** The ISO 8601 UTC text; meaningful only while `inCalendar`. */
  utc: string;
  inCalendar: boolean;
  status: ClaimStatus;
}

export interface DecodedToken {
  header: string;
  payload: string;
  signature: string;
  claims: ClaimAnnotation[];
}

export interface JwtAnswer {
  error: string | null;
  token: DecodedToken | null;
}

export interface JwtCalls {
  decode(token: string, signal: AbortSignal): Promise<JwtAnswer>;
}

export function createJwtCalls(client: CoreClient = core): JwtCalls {
  return {
    decode: (token, signal) => client.call<JwtAnswer>('decode_jwt', { token }, undefined, { signal }),
  };
}

export const jwtCalls: JwtCalls = createJwtCalls();
