import { describe, expect, it, vi } from 'vitest';
import { BULK_CONTENT_TYPE, CORE_UNAVAILABLE, CoreError, createCoreClient, encodeRequest } from './core';
import { holdingHost } from '../testing/holdingHost';
import { textArg } from './textVersion';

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

  it('tells a bulk answer by its Content-Type alone', async () => {
    const plain = clientAnswering(200, 'application/json', '{"ok":true,"result":{"a":"\\u0000"}}');
    expect(await plain.client.callBulk('x')).toEqual({ result: { a: '\u0000' }, body: null });
    // Without the bulk type, a NUL does not make an answer bulk.
    const untyped = clientAnswering(200, null, '{"changed":true}\u0000[1]');
    await expect(untyped.client.callBulk('beautify_text')).rejects.toThrow('The core answered beautify_text with malformed JSON.');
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

// The diff answers the sizes of the two texts it was named by; every other call the
// length of its text.
const diffSizes = (call: string, args: Record<string, unknown>, body: string, held: Map<number, string>) =>
  call === 'diff_json' ? { sizes: [held.get(args.leftTextId as number)!.length, held.get(args.rightTextId as number)!.length] } : { length: body.length };

describe('texts the host holds', () => {
  const big = (fill: string) => fill.repeat(50 * 1024 * 1024);

  it('never sends a 50 MB workspace text or diff pair as a JSON argument', async () => {
    const { client, requests } = holdingHost(diffSizes);
    const text = big('1');
    // First sent once as the body; the parse leaves it held, and later calls name its version.
    const parsed = await client.callBulk('parse_document', { trim: true }, textArg(text));
    expect(parsed.version).toEqual({ id: 1, length: text.length });
    expect(await client.call('validate_json_text', {}, textArg(text, parsed.version))).toEqual({ length: text.length });

    const left = big('2');
    const right = big('3');
    const diff = await client.callOnTexts('diff_json', {}, { left: textArg(left), right: textArg(right) });
    expect(diff.result).toEqual({ sizes: [left.length, right.length] });
    // Both sides now have versions: the next diff sends no text at all.
    await client.callOnTexts('diff_json', {}, { left: textArg(left, diff.versions.left), right: textArg(right, diff.versions.right) });

    for (const request of requests) expect(request.argsBytes).toBeLessThan(200);
    expect(requests.map((r) => [r.call, r.bodyLength > 0])).toEqual([
      ['parse_document', true],
      ['validate_json_text', false],
      ['hold_text', true],
      ['hold_text', true],
      ['diff_json', false],
      ['diff_json', false],
    ]);
  });

  it('sends the text itself when the host no longer holds its version', async () => {
    const { client, held, requests } = holdingHost(diffSizes);
    const version = (await client.callBulk('hold_text', {}, '[1,2,3]')).version!;
    held.clear();
    expect(await client.call('minify_text', {}, textArg('[1,2,3]', version))).toEqual({ length: 7 });
    // A version whose length does not fit the text is never named.
    expect(await client.call('minify_text', {}, textArg('[1]', version))).toEqual({ length: 3 });
    expect(requests.slice(1).map((r) => [r.call, r.args, r.bodyLength])).toEqual([
      ['minify_text', { textId: 1 }, 0],
      ['minify_text', {}, 7],
      ['minify_text', {}, 3],
    ]);
  });

  it('lets the host forget the texts a failed or overtaken call held', async () => {
    const { client, held } = holdingHost(diffSizes);
    const owner = new AbortController();
    const pending = client.callOnTexts('diff_json', {}, { left: textArg('[1]'), right: textArg('[2]') }, { signal: owner.signal });
    // Overtaken while the first side is on its way: that hold still completes and is let go.
    owner.abort('superseded');
    await expect(pending).rejects.toBe('superseded');
    await vi.waitFor(() => expect(held.size).toBe(0));

    // The host forgot one side's version: the retry holds that one afresh and keeps the
    // side it held a moment ago, and the answer's versions are all the host still holds.
    const stale = (await client.callBulk('hold_text', {}, '[9]')).version!;
    held.delete(stale.id);
    const diff = await client.callOnTexts('diff_json', {}, { left: textArg('[1]'), right: textArg('[9]', stale) });
    expect([...held.keys()].sort()).toEqual([diff.versions.left.id, diff.versions.right.id].sort());
  });
});
