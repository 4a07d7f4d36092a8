// The core calls behind the encoder/decoder. A failed conversion rejects with the line
// the other field shows ("Error encoding: …", "Error decoding: …"). The text travels as
// the request body; one holding a lone surrogate, which UTF-8 cannot carry, goes as a
// JSON string instead.
import { core, type CoreClient } from '../../bridge/core';

export type Direction = 'encode' | 'decode';

export interface CodecCalls {
  convert(direction: Direction, scheme: string, text: string, signal: AbortSignal): Promise<string>;
}

const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;

/** Whether `text` holds a lone surrogate: the window's own check where it has one (the pattern takes tens of ms on 1 MB). */
export function holdsLoneSurrogate(text: string): boolean {
  const wellFormed = (text as { isWellFormed?: () => boolean }).isWellFormed;
  return typeof wellFormed === 'function' ? !wellFormed.call(text) : LONE_SURROGATE.test(text);
}

export function createCodecCalls(client: CoreClient = core): CodecCalls {
  return {
    async convert(direction, scheme, text, signal) {
      const name = direction === 'encode' ? 'encode_text' : 'decode_text';
      const reply = holdsLoneSurrogate(text)
        ? await client.call<{ text: string }>(name, { scheme, text }, undefined, { signal })
        : await client.call<{ text: string }>(name, { scheme }, text, { signal });
      return reply.text;
    },
  };
}

export const codecCalls: CodecCalls = createCodecCalls();
