// A stand-in for the host's core calls in unit tests: it holds texts under ids as the
// real one does (hold_text, a parse, release_text; an unknown id is refused the same
// way), and records every request's JSON arguments and how much text travelled beside
// them. Every other call is answered by `answer`, given the call's text (a throw is the
// call's failure).
import { UNKNOWN_TEXT, createCoreClient } from '../bridge/core';

export interface HostRequest {
  call: string;
  args: Record<string, unknown>;
  argsBytes: number;
  bodyLength: number;
}

export type Answer = (call: string, args: Record<string, unknown>, body: string, held: Map<number, string>) => unknown;

export function holdingHost(answer: Answer = (_call, _args, body) => ({ length: body.length })) {
  const held = new Map<number, string>();
  let next = 1;
  const requests: HostRequest[] = [];
  const reply = (result: unknown) => new Response(JSON.stringify({ ok: true, result }), { headers: { 'Content-Type': 'application/json' } });
  const client = createCoreClient({
    available: () => true,
    fetch: async (input, init) => {
      const call = decodeURIComponent(String(input).slice('core/'.length));
      const raw = String(init?.body ?? '');
      const split = raw.indexOf('\u0000');
      const json = split < 0 ? raw : raw.slice(0, split);
      let body = split < 0 ? '' : raw.slice(split + 1);
      const args = JSON.parse(json) as Record<string, unknown>;
      requests.push({ call, args, argsBytes: json.length, bodyLength: body.length });
      for (const [key, id] of Object.entries(args)) {
        if (/^(textId|\w+TextId)$/.test(key) && call !== 'release_text' && !held.has(id as number)) {
          return new Response(JSON.stringify({ ok: false, error: UNKNOWN_TEXT }));
        }
      }
      if (typeof args.textId === 'number' && call !== 'release_text') body = held.get(args.textId)!;
      if (call === 'release_text') {
        held.delete(args.textId as number);
        return reply(null);
      }
      if (call === 'hold_text' || call === 'parse_document') {
        held.set(next, body);
        return reply({ textId: next++ });
      }
      try {
        return reply(answer(call, args, body, held));
      } catch (error) {
        // A call that fails answers its message, as the host does.
        return new Response(JSON.stringify({ ok: false, error: (error as Error).message }));
      }
    },
  });
  return { client, held, requests };
}
