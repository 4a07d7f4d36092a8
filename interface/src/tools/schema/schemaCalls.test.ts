import { describe, expect, it, vi } from 'vitest';
import { textArg } from '../../bridge/textVersion';
import { holdingHost } from '../../testing/holdingHost';
import { createSchemaCalls } from './schemaCalls';

function schemaHost(fail = false) {
  const host = holdingHost((call) => {
    if (fail) throw new Error('Value stop: more than 1,000,000 values');
    if (call === 'validate_schema') return { dataValid: true, schemaValid: true, result: { valid: true, errors: [] } };
    if (call === 'generate_schema') return { schema: '{}', message: '' };
    return { rows: '[]', message: '' };
  });
  return { ...host, calls: createSchemaCalls(host.client) };
}

describe('the schema calls', () => {
  it('name a 50 MB data text and its schema by version, never as JSON arguments', async () => {
    const { calls, requests } = schemaHost();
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
    expect(requests[2].args).toEqual({ validate: true, formats: true, limit: 200, dataTextId: 1, schemaTextId: 2 });
  });

  it('let the host forget a text that Generate had to hold afresh', async () => {
    const { calls, held } = schemaHost();
    expect(await calls.mock(textArg('{"type":"object"}'), { profile: 'users', count: 2, seed: 42 })).toBe('[]');
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(held.size).toBe(0);
  });

  it('let the host forget the texts a failed Generate or mock run had to hold', async () => {
    const { calls, held } = schemaHost(true);
    await expect(calls.generate(textArg('[1]'))).rejects.toThrow('Value stop');
    await expect(calls.mock(textArg('{"type":"object"}'), { profile: 'users', count: 2, seed: 42 })).rejects.toThrow('Value stop');
    await vi.waitFor(() => expect(held.size).toBe(0));
  });
});
