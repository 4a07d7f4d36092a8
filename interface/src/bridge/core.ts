// The typed client of the native core. Calls go to the host's app:// scheme as
// `POST core/<name>`; the request body is the arguments' JSON text, then — only when
// there is bulk text (a document, say) — one NUL character and that text. Bulk travels
// this way because the message channel is far too slow for megabytes.
//
// An answer is either JSON `{"ok":true,"result":…}` / `{"ok":false,"error":"…"}`, or
// (Content-Type application/x-quillon-bulk) the result's JSON text, one NUL, the bulk text.

export const BULK_CONTENT_TYPE = 'application/x-quillon-bulk';
export const CORE_UNAVAILABLE = 'The Quillon core is only available inside the desktop window.';

const SEPARATOR = '\u0000';

/** The core's answer to a call naming a text it no longer holds. */
export const UNKNOWN_TEXT = 'The host no longer holds that text.';

export class CoreError extends Error {
  readonly call: string;
  constructor(call: string, message: string) {
    super(message);
    this.name = 'CoreError';
    this.call = call;
  }
}

export interface CoreReply<T> {
  result: T;
  /** The bulk text of the answer, or null when the core sent none. */
  body: string | null;
}

export interface CoreCallInfo {
  name: string;
  summary: string;
}

export interface CallOptions {
  /** Aborting drops a superseded request; the call then rejects with the abort reason. */
  signal?: AbortSignal;
}

export interface CoreClientConfig {
  fetch: typeof fetch;
  /** Whether the page is served by the host (the core exists only there). */
  available: () => boolean;
}

export function encodeRequest(args: Record<string, unknown>, body?: string): string {
  const json = JSON.stringify(args);
  return body === undefined ? json : json + SEPARATOR + body;
}

/** Turns the host's answer into a reply, or throws a CoreError with the core's message. */
export function decodeResponse<T>(call: string, contentType: string | null, text: string): CoreReply<T> {
  // The window currently delivers app:// answers without their Content-Type; a bulk answer
  // is then known by its separator, which a plain JSON answer never holds unescaped.
  const bulk =
    contentType !== null && contentType !== ''
      ? contentType.toLowerCase().startsWith(BULK_CONTENT_TYPE)
      : text.includes(SEPARATOR);
  if (bulk) {
    const split = text.indexOf(SEPARATOR);
    const json = split < 0 ? text : text.slice(0, split);
    const body = split < 0 ? '' : text.slice(split + 1);
    return { result: parseJson<T>(call, json), body };
  }
  const answer = parseJson<unknown>(call, text);
  if (!answer || typeof answer !== 'object' || !('ok' in answer)) {
    throw new CoreError(call, `The core answered ${call} in an unexpected form.`);
  }
  const { ok, result, error } = answer as { ok: unknown; result?: unknown; error?: unknown };
  if (ok === true) return { result: (result === undefined ? null : result) as T, body: null };
  throw new CoreError(call, typeof error === 'string' && error !== '' ? error : `${call} failed.`);
}

function parseJson<T>(call: string, text: string): T {
  try {
    return JSON.parse(text) as T;
  } catch {
    throw new CoreError(call, `The core answered ${call} with malformed JSON.`);
  }
}

export function servedByHost(): boolean {
  return typeof location !== 'undefined' && location.protocol === 'app:';
}

export function createCoreClient(config: CoreClientConfig) {
  // The host keeps the last big text it read or parsed (its answer names it with a
  // textId). Sending that text again would cost seconds on a big document and
  // stall the page, so a call whose body is that very text names it instead.
  let held: { id: number; text: string } | null = null;

  const holdListeners = new Set<(id: number, text: string) => void>();

  function remember(id: number, text: string): void {
    const previous = held;
    held = { id, text };
    if (previous && previous.id !== id) send('release_text', { textId: previous.id }, undefined, {}).catch(() => {});
    for (const listener of holdListeners) listener(id, text);
  }

  function heldIdFor(text: string): number | null {
    return held !== null && held.text.length === text.length && held.text === text ? held.id : null;
  }

  async function request<T>(
    name: string,
    args: Record<string, unknown>,
    body: string | undefined,
    options: CallOptions,
  ): Promise<CoreReply<T>> {
    const heldId = body === undefined ? null : heldIdFor(body);
    const named = heldId !== null;
    let reply: CoreReply<T>;
    try {
      reply = named ? await send<T>(name, { ...args, textId: heldId }, undefined, options) : await send<T>(name, args, body, options);
    } catch (error) {
      if (!named || !(error instanceof CoreError) || error.message !== UNKNOWN_TEXT) throw error;
      held = null;
      reply = await send<T>(name, args, body, options);
    }
    const textId = (reply.result as { textId?: unknown } | null)?.textId;
    const text = reply.body ?? body;
    if (typeof textId === 'number' && text !== undefined) remember(textId, text);
    return reply;
  }

  async function send<T>(
    name: string,
    args: Record<string, unknown>,
    body: string | undefined,
    options: CallOptions,
  ): Promise<CoreReply<T>> {
    if (!config.available()) throw new CoreError(name, CORE_UNAVAILABLE);
    let response: Response;
    try {
      response = await config.fetch('core/' + encodeURIComponent(name), {
        method: 'POST',
        body: encodeRequest(args, body),
        signal: options.signal,
      });
    } catch (error) {
      if (options.signal?.aborted) throw options.signal.reason;
      throw new CoreError(name, `Could not reach the core for ${name}: ${describe(error)}`);
    }
    const text = await readText(response);
    if (!response.ok) {
      throw new CoreError(name, `The core answered ${name} with HTTP ${response.status}${text ? `: ${text}` : ''}`);
    }
    return decodeResponse<T>(name, response.headers.get('Content-Type'), text);
  }

  return {
    /** Runs a core call and answers its result (a bulk text in the answer is dropped). */
    async call<T = unknown>(
      name: string,
      args: Record<string, unknown> = {},
      body?: string,
      options: CallOptions = {},
    ): Promise<T> {
      return (await request<T>(name, args, body, options)).result;
    },
    /** Runs a core call whose answer may carry a bulk text (formatted documents, exports). */
    callBulk<T = unknown>(
      name: string,
      args: Record<string, unknown> = {},
      body?: string,
      options: CallOptions = {},
    ): Promise<CoreReply<T>> {
      return request<T>(name, args, body, options);
    },
    /** The id under which the host holds exactly this text, or null. */
    heldIdFor,
    /** The host holds `text` under `id` (the editor's changes were replayed there). */
    hold(id: number, text: string): void {
      remember(id, text);
    },
    /** Told whenever the host starts holding a text for the page. */
    onHold(listener: (id: number, text: string) => void): () => void {
      holdListeners.add(listener);
      return () => holdListeners.delete(listener);
    },
    /** The core's own listing of its calls. */
    async listCalls(options: CallOptions = {}): Promise<CoreCallInfo[]> {
      return (await request<CoreCallInfo[]>('list_calls', {}, undefined, options)).result;
    },
  };
}

/**
 * The answer's text, decoded piece by piece as it arrives: decoding 100 MB at once
 * would hold the page for a second or more.
 */
async function readText(response: Response): Promise<string> {
  const reader = response.body?.getReader?.();
  if (!reader) return response.text();
  const decoder = new TextDecoder();
  const pieces: string[] = [];
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    pieces.push(decoder.decode(value, { stream: true }));
  }
  pieces.push(decoder.decode());
  return pieces.join('');
}

function describe(error: unknown): string {
  if (error instanceof Error) return error.message;
  return String(error);
}

export type CoreClient = ReturnType<typeof createCoreClient>;

export const core: CoreClient = createCoreClient({
  fetch: (input, init) => fetch(input, init),
  available: servedByHost,
});
