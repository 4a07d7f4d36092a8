// The typed client of the native core. Calls go to the host's app:// scheme as
// `POST core/<name>`; the request body is the arguments' JSON text, then — only when
// there is bulk text (a document, say) — one NUL character and that text. Bulk travels
// this way because the message channel is far too slow for megabytes.
//
// An answer is either JSON `{"ok":true,"result":…}` / `{"ok":false,"error":"…"}`, or
// (Content-Type application/x-quillon-bulk) the result's JSON text, one NUL, the bulk text.
//
// A text the host already holds is named by its version (`textId` in place of the body).
import { namedVersion, type TextArg, type TextVersion } from './textVersion';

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
  /** The version under which the host holds a text after this call, if it holds one. */
  version?: TextVersion;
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

/**
 * The same framing with bytes as the body (an image the page drew), sent as they are,
 * in one buffer: the window's scheme handler reads a plain buffer body, not a Blob.
 */
export function encodeBytesRequest(args: Record<string, unknown>, body: Uint8Array): Uint8Array<ArrayBuffer> {
  const head = new TextEncoder().encode(JSON.stringify(args) + SEPARATOR);
  const out = new Uint8Array(head.length + body.length);
  out.set(head, 0);
  out.set(body, head.length);
  return out;
}

/** Turns the host's answer into a reply, or throws a CoreError with the core's message. */
export function decodeResponse<T>(call: string, contentType: string | null, text: string): CoreReply<T> {
  if (contentType !== null && contentType.toLowerCase().startsWith(BULK_CONTENT_TYPE)) {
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
  async function request<T>(
    name: string,
    args: Record<string, unknown>,
    body: string | TextArg | undefined,
    options: CallOptions,
  ): Promise<CoreReply<T>> {
    const text = typeof body === 'string' || body === undefined ? body : body.text;
    const named = typeof body === 'object' ? namedVersion(body) : null;
    let reply: CoreReply<T>;
    try {
      reply = named ? await send<T>(name, { ...args, textId: named.id }, undefined, options) : await send<T>(name, args, text, options);
    } catch (error) {
      // The host no longer holds that version: the text itself goes after all.
      if (!named || !(error instanceof CoreError) || error.message !== UNKNOWN_TEXT) throw error;
      reply = await send<T>(name, args, text, options);
    }
    const version = versionIn(reply, text);
    return version ? { ...reply, version } : reply;
  }

  async function send<T>(
    name: string,
    args: Record<string, unknown>,
    body: string | Uint8Array | undefined,
    options: CallOptions,
  ): Promise<CoreReply<T>> {
    if (!config.available()) throw new CoreError(name, CORE_UNAVAILABLE);
    let response: Response;
    try {
      response = await config.fetch('core/' + encodeURIComponent(name), {
        method: 'POST',
        body: body instanceof Uint8Array ? encodeBytesRequest(args, body) : encodeRequest(args, body),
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

  function forget(textId: number): void {
    send('release_text', { textId }, undefined, {}).catch(() => {});
  }

  return {
    /**
     * Runs a core call and answers its result (a bulk text in the answer is dropped).
     * `body` is the call's text: sent as it is, or, given with its version, named.
     */
    async call<T = unknown>(
      name: string,
      args: Record<string, unknown> = {},
      body?: string | TextArg,
      options: CallOptions = {},
    ): Promise<T> {
      return (await request<T>(name, args, body, options)).result;
    },
    /** Runs a call whose body is bytes rather than text (an image to save). */
    async callBytes<T = unknown>(
      name: string,
      args: Record<string, unknown>,
      body: Uint8Array,
      options: CallOptions = {},
    ): Promise<T> {
      return (await send<T>(name, args, body, options)).result;
    },
    /** Runs a core call whose answer may carry a bulk text (formatted documents, exports). */
    callBulk<T = unknown>(
      name: string,
      args: Record<string, unknown> = {},
      body?: string | TextArg,
      options: CallOptions = {},
    ): Promise<CoreReply<T>> {
      return request<T>(name, args, body, options);
    },
    /**
     * Runs a call on several texts (a diff's two sides, a schema and its data): each is
     * named by its version (argument `<key>TextId`), and a text without one is first
     * held in the host (`hold_text`, the text as the body), so no text ever travels as a
     * JSON argument. Answers the result and each text's version, for the screen to keep
     * and name next time (and release once its text changes).
     */
    async callOnTexts<T = unknown>(
      name: string,
      args: Record<string, unknown>,
      texts: Record<string, TextArg>,
      options: CallOptions = {},
    ): Promise<{ result: T; versions: Record<string, TextVersion> }> {
      const versions: Record<string, TextVersion> = {};
      // Held by this call: the caller learns of them only from an answer, so a call that
      // fails or is overtaken lets the host forget them itself.
      const fresh = new Set<number>();
      const hold = async (key: string, text: TextArg): Promise<TextVersion> => {
        // Not abortable: a hold cut off mid-way may still leave the text held, under an id
        // that never arrives. Once it is known, an abort can let it go.
        const held = await request<unknown>('hold_text', {}, text.text, {});
        if (!held.version) throw new CoreError(name, `The host did not hold the text "${key}".`);
        fresh.add(held.version.id);
        versions[key] = held.version;
        if (options.signal?.aborted) throw options.signal.reason;
        return held.version;
      };
      const named = async (retry: boolean): Promise<Record<string, unknown>> => {
        const ids: Record<string, unknown> = {};
        for (const [key, text] of Object.entries(texts)) {
          // On a retry, a text held just now is surely still held; the caller's versions may not be.
          const kept = versions[key];
          let version = retry ? (kept && fresh.has(kept.id) ? kept : null) : namedVersion(text);
          if (version === null) version = await hold(key, text);
          versions[key] = version;
          ids[`${key}TextId`] = version.id;
        }
        return ids;
      };
      try {
        try {
          return { result: (await send<T>(name, { ...args, ...(await named(false)) }, undefined, options)).result, versions };
        } catch (error) {
          if (!(error instanceof CoreError) || error.message !== UNKNOWN_TEXT) throw error;
          return { result: (await send<T>(name, { ...args, ...(await named(true)) }, undefined, options)).result, versions };
        }
      } catch (error) {
        for (const id of fresh) forget(id);
        throw error;
      }
    },
    /** The host may forget this version: nothing names it any more. */
    release(version: TextVersion): void {
      forget(version.id);
    },
    /** The core's own listing of its calls. */
    async listCalls(options: CallOptions = {}): Promise<CoreCallInfo[]> {
      return (await request<CoreCallInfo[]>('list_calls', {}, undefined, options)).result;
    },
  };
}

/**
 * The version of the text an answer left held in the host (its `textId`): the answer's
 * bulk text when it has one (a new text), else the text the call worked on (a parse).
 */
function versionIn(reply: CoreReply<unknown>, sent: string | undefined): TextVersion | null {
  const result = reply.result as { textId?: unknown; length?: unknown } | null;
  if (typeof result?.textId !== 'number') return null;
  if (typeof result.length === 'number') return { id: result.textId, length: result.length };
  const text = reply.body ?? sent;
  return text === undefined ? null : { id: result.textId, length: text.length };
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
