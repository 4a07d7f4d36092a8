import { describe, expect, it } from 'vitest';
import { createCoreClient } from '../../bridge/core';
import { textArg } from '../../bridge/textVersion';
import { createSchemaCalls } from './schemaCalls';

// A host that holds texts under ids and records each request's arguments and body size.
function holdingHost() {
  const held = new Map<number, string>();
  let next = 1;
  const requests: { call: string; args: Record<string, unknown>; argsBytes: number; bodyLength: number }[] = [];
  const answer = (result: unknown) => new Response(JSON.stringify({ ok: true, result }), { headers: { 'Content-Type': 'application/json' } });
  const client = createCoreClient({
    available: () => true,
    fetch: async (input, init) => {
      const call = decodeURIComponent(String(input).slice('core/'.length));
      const raw = String(init?.body ?? '');
      const split = raw.indexOf('\u0000');
      const json = split < 0 ? raw : raw.slice(0, split);
      const body = split < 0 ? '' : raw.slice(split + 1);
      const args = JSON.parse(json) as Record<string, unknown>;
      requests.push({ call, args, argsBytes: json.length, bodyLength: body.length });
      if (call === 'hold_text') {
        held.set(next, body);
        return answer({ textId: next++ });
      }
      if (call === 'release_text') {
        held.delete(args.textId as number);
        return answer(null);
      }
      if (call === 'validate_schema') return answer({ dataValid: true, schemaValid: true, result: { valid: true, errors: [] } });
      if (call === 'generate_schema') return answer({ schema: '{}', message: '' });
      return answer({ rows: '[]', message: '' });
    },
  });
  return { calls: createSchemaCalls(client), held, requests };
}

describe('the schema calls', () => {
  it('name a 50 MB data text and its schema by version, never as JSON arguments', async () => {
    const { calls, requests } = holdingHost();
    const data = '1'.repeat(50 * 1024 * 1024);
    const schema = '{"type":"number"}';
    const first = await calls.check(textArg(data), textArg(schema), { validate: true, formats: true });
    expect(first.answer.result?.valid).toBe(true);
    await calls.check(textArg(data, first.data), textArg(schema, first.schema), { validate: true, formats: false });
    expect(await calls.generate(textArg(data, first.data))).toBe('{}');

    for (const request of requests) expect(request.argsBytes).toBeLessThan(200);
    expect(requests.map((r) => [r.call, r.bodyLength > 0])).toEqual([
      ['hold_text', true],
      ['hold_text', true],
      ['validate_schema', false],
      ['validate_schema', false],
      ['generate_schema', false],
    ]);
    expect(requests[2].args).toEqual({ validate: true, formats: true, dataTextId: 1, schemaTextId: 2 });
  });

  it('let the host forget a text that Generate had to hold afresh', async () => {
    const { calls, held } = holdingHost();
    expect(await calls.mock(textArg('{"type":"object"}'), { profile: 'users', count: 2, seed: 42 })).toBe('[]');
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(held.size).toBe(0);
  });
});
