import { describe, expect, it } from 'vitest';
import { BULK_CONTENT_TYPE, CORE_UNAVAILABLE, CoreError, createCoreClient, encodeRequest } from './core';

interface Sent {
  url: string;
  method?: string;
  body?: string;
}

function clientAnswering(status: number, contentType: string | null, text: string) {
  const sent: Sent[] = [];
  const client = createCoreClient({
    available: () => true,
    fetch: async (input, init) => {
      sent.push({ url: String(input), method: init?.method, body: init?.body as string });
      const response = new Response(text, { status, headers: contentType === null ? {} : { 'Content-Type': contentType } });
      // A body given as a string gets a text/plain type by default; the window sends none.
      if (contentType === null) response.headers.delete('Content-Type');
      return response;
    },
  });
  return { client, sent };
}

describe('core requests', () => {
  it('sends the arguments, then a NUL and the bulk text only when there is one', async () => {
    expect(encodeRequest({ a: 1 })).toBe('{"a":1}');
    expect(encodeRequest({}, '')).toBe('{}\u0000');
    expect(encodeRequest({ s: 'x\u0000y' }, '[1,\n2]')).toBe('{"s":"x\\u0000y"}\u0000[1,\n2]');

    const { client, sent } = clientAnswering(200, 'application/json', '{"ok":true,"result":{"id":3}}');
    expect(await client.call('parse_document', { version: 2 }, '{"k":true}')).toEqual({ id: 3 });
    expect(sent).toEqual([{ url: 'core/parse_document', method: 'POST', body: '{"version":2}\u0000{"k":true}' }]);
  });

  it('answers the listing of calls', async () => {
    const listing = [{ name: 'list_calls', summary: 'Lists every core call with its summary' }];
    const { client, sent } = clientAnswering(200, 'application/json', JSON.stringify({ ok: true, result: listing }));
    expect(await client.listCalls()).toEqual(listing);
    expect(sent[0]).toEqual({ url: 'core/list_calls', method: 'POST', body: '{}' });
  });

  it('splits a bulk answer into the result and the text at the first NUL', async () => {
    const { client } = clientAnswering(200, BULK_CONTENT_TYPE, '{"lines":2}\u0000{\n  "a": "\u0000"\n}');
    expect(await client.callBulk('beautify', {}, '{"a":"\\u0000"}')).toEqual({
      result: { lines: 2 },
      body: '{\n  "a": "\u0000"\n}',
    });
  });

  it('tells bulk from plain answers by the separator when the Content-Type is missing', async () => {
    const bulk = clientAnswering(200, null, '{"changed":true}\u0000[\n  1\n]');
    expect(await bulk.client.callBulk('beautify_text')).toEqual({ result: { changed: true }, body: '[\n  1\n]' });
    const plain = clientAnswering(200, null, '{"ok":true,"result":{"a":"\\u0000"}}');
    expect(await plain.client.callBulk('x')).toEqual({ result: { a: '\u0000' }, body: null });
  });

  it('gives a plain answer no bulk text', async () => {
    const { client } = clientAnswering(200, 'application/json; charset=utf-8', '{"ok":true,"result":null}');
    expect(await client.callBulk('x')).toEqual({ result: null, body: null });
  });
});

describe('core failures', () => {
  it.each([
    ['the core error', 200, 'application/json', '{"ok":false,"error":"Unknown core call: nope"}', 'Unknown core call: nope'],
    ['malformed JSON', 200, 'application/json', '{"ok":tru', 'The core answered nope with malformed JSON.'],
    ['an unexpected shape', 200, 'application/json', '[1]', 'The core answered nope in an unexpected form.'],
    ['an HTTP failure', 500, 'text/plain', 'boom', 'The core answered nope with HTTP 500: boom'],
  ])('rejects with a CoreError for %s', async (_label, status, type, text, message) => {
    const { client } = clientAnswering(status, type, text);
    const failure = await client.call('nope').catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(CoreError);
    expect((failure as CoreError).message).toBe(message);
    expect((failure as CoreError).call).toBe('nope');
  });

  it('refuses to call outside the desktop window without touching the network', async () => {
    let fetched = false;
    const client = createCoreClient({
      available: () => false,
      fetch: async () => {
        fetched = true;
        return new Response('');
      },
    });
    await expect(client.listCalls()).rejects.toThrow(CORE_UNAVAILABLE);
    expect(fetched).toBe(false);
  });

  it('reports an unreachable core and passes an abort through unchanged', async () => {
    const client = createCoreClient({
      available: () => true,
      fetch: async (_input, init) => {
        if (init?.signal?.aborted) throw init.signal.reason;
        throw new TypeError('Load failed');
      },
    });
    await expect(client.call('list_calls')).rejects.toThrow('Could not reach the core for list_calls: Load failed');
    const owner = new AbortController();
    owner.abort('superseded');
    await expect(client.call('list_calls', {}, undefined, { signal: owner.signal })).rejects.toBe('superseded');
  });
});
