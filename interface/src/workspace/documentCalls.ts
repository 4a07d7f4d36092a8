// The core calls the workspace makes, with the shapes of their answers. The text is
// named by its version while the host holds it, and travels as the bulk body otherwise;
// answers that are texts come back as the bulk body too, with the version the host
// keeps them under when they are big.
import { core, type CallOptions, type CoreClient, type CoreReply } from '../bridge/core';
import { fetchHeldText } from '../bridge/heldText';
import { errorText } from '../bridge/hostChannel';
import type { TextChange } from '../bridge/hostTextMirror';
import type { TextArg, TextVersion } from '../bridge/textVersion';
import type { DocumentSummary } from './workspaceStore';

export type TextAction = 'beautify' | 'minify' | 'stringify' | 'parse';

export interface ParseReply {
  id: number;
  durationMs: number;
  summary: DocumentSummary;
  /** The host keeps the parsed text under this version. */
  version?: TextVersion;
}

export interface ValidationReply {
  ok: boolean;
  /** Over the size ceiling: not checked. */
  tooLarge?: boolean;
  /** Blank text: not checked. */
  blank?: boolean;
  reason?: string;
  /** Strings that look like markup or scripts were found (scanned only when ok). */
  markup?: boolean;
}

export type NoticeKind = 'none' | 'success' | 'info' | 'warning' | 'error';

/** What a text action did: the new text when it changed, and what to tell the user. */
export interface TransformReply {
  changed: boolean;
  text: string;
  notice: NoticeKind;
  /** What to tell the user, as a code the screen words ("" when nothing is said). */
  code: string;
  /** For "invalidJson": the parser's message. */
  detail: string;
  /** The host keeps the new text under this version. */
  version?: TextVersion;
}

const ACTION_CALLS: Record<TextAction, string> = {
  beautify: 'beautify_text',
  minify: 'minify_text',
  stringify: 'stringify_text',
  parse: 'unstringify_text',
};

const NOTICES: readonly string[] = ['none', 'success', 'info', 'warning', 'error'];

export type FixStatus = 'empty' | 'valid' | 'fixed' | 'partial' | 'failed';

/** The Fix outcome as the core judged it, and the repaired text. */
export interface RepairReply {
  status: FixStatus;
  /** The text that replaces the editor's (the answer's body); empty when nothing replaces it. */
  fixed: string;
  success: boolean;
  changes: string[];
  /** The version of `fixed` in the host, when it holds it. */
  version?: TextVersion;
}

const FIX_STATUSES: readonly string[] = ['empty', 'valid', 'fixed', 'partial', 'failed'];

export interface ImportReply {
  json: string;
  /** The version of `json` in the host, when it holds it. */
  version?: TextVersion;
  convertedFrom: string | null;
  successMessage: string;
}

export type ExportFormat = 'json' | 'xml' | 'csv' | 'yaml' | 'sql' | 'toml' | 'toon';

/** A text that does not parse, with how long the parser took to find out. */
export class ParseFailure extends Error {
  constructor(
    message: string,
    readonly durationMs: number,
  ) {
    super(message);
    this.name = 'ParseFailure';
  }
}

/** A failed call's message, whatever form the failure took. */
export function failureMessage(error: unknown): string {
  return errorText(error);
}

function numberOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

function stringOr(value: unknown, fallback: string): string {
  return typeof value === 'string' ? value : fallback;
}

export function createDocumentCalls(client: CoreClient = core) {
  /**
   * A call whose answer may be a new text: a big one stays in the host ("hold") and
   * comes over in pieces, so that its arrival does not hold the page.
   */
  async function callForText<T>(name: string, text: TextArg, args: Record<string, unknown> = {}): Promise<CoreReply<T>> {
    const reply = await client.callBulk<T>(name, { ...args, hold: true }, text);
    if (reply.body !== null || !reply.version) return reply;
    return { ...reply, body: await fetchHeldText(client, reply.version) };
  }

  return {
    /**
     * Parses on the core's ordered parse lane; the Document stays in the host. The core
     * trims the text (blank reads as {}); a parse failure rejects with the parser's message.
     */
    async parseDocument(text: TextArg, options: CallOptions = {}): Promise<ParseReply> {
      const { result: answer, version } = await client.callBulk<Record<string, unknown>>('parse_document', { trim: true }, text, options);
      if (typeof answer?.error === 'string') throw new ParseFailure(answer.error, numberOr(answer.durationMs, 0));
      return {
        id: numberOr(answer?.documentId, 0),
        durationMs: Math.round(numberOr(answer?.durationMs, 0)),
        summary: (answer?.summary && typeof answer.summary === 'object' ? answer.summary : {}) as DocumentSummary,
        ...(version && { version }),
      };
    },
    async releaseDocument(id: number): Promise<void> {
      await client.call('release_document', { documentId: id });
    },
    /** Replays the editor's changes on a held text; the version of the result, null when they did not fit. */
    async editText(version: TextVersion, edits: readonly TextChange[]): Promise<TextVersion | null> {
      return (await client.callBulk('text_edit', { textId: version.id, edits })).version ?? null;
    },
    releaseText(version: TextVersion): void {
      client.release(version);
    },
    async validate(text: TextArg): Promise<ValidationReply> {
      const answer = await client.call<Record<string, unknown>>('validate_json_text', {}, text);
      return {
        ok: answer?.ok === true,
        tooLarge: answer?.tooLarge === true,
        blank: answer?.blank === true,
        reason: typeof answer?.reason === 'string' ? answer.reason : undefined,
        markup: answer?.markup === true,
      };
    },
    async transform(action: TextAction, text: TextArg): Promise<TransformReply> {
      const { result, body, version } = await callForText<Record<string, unknown> | null>(ACTION_CALLS[action], text);
      const notice = typeof result?.notice === 'string' && NOTICES.includes(result.notice) ? result.notice : 'none';
      return {
        changed: result?.changed === true,
        text: body ?? '',
        notice: notice as NoticeKind,
        code: stringOr(result?.code, ''),
        detail: stringOr(result?.detail, ''),
        ...(version && { version }),
      };
    },
    async repair(text: TextArg): Promise<RepairReply> {
      const { result, body, version } = await callForText<Record<string, unknown> | null>('repair_json', text);
      const status = typeof result?.status === 'string' && FIX_STATUSES.includes(result.status) ? result.status : 'failed';
      return {
        status: status as FixStatus,
        fixed: body ?? '',
        success: result?.success === true,
        changes: Array.isArray(result?.changes) ? (result.changes as unknown[]).map(String) : [],
        ...(version && { version }),
      };
    },
    /** Converts YAML, XML and CSV (chosen by name and media type); a failure rejects with the parser's message. */
    async importText(text: TextArg, name: string, mediaType?: string): Promise<ImportReply> {
      const args: Record<string, unknown> = { name };
      if (mediaType) args.mediaType = mediaType;
      const { result, body, version } = await callForText<Record<string, unknown> | null>('import_text', text, args);
      if (result?.ok === false) throw new Error(stringOr(result.message, 'Unable to convert the file'));
      // Unchanged: the text is the JSON, and keeps its version; a big converted text has its own.
      const unchanged = result?.unchanged === true;
      const kept = unchanged ? text.version : (version ?? null);
      return {
        json: unchanged ? text.text : (body ?? ''),
        ...(kept && { version: kept }),
        convertedFrom: typeof result?.convertedFrom === 'string' && result.convertedFrom !== '' ? result.convertedFrom : null,
        successMessage: stringOr(result?.message, ''),
      };
    },
    /**
     * Writes the export in the host, which asks where with its save dialog and writes the
     * file itself: the chosen path, or null when the dialog was cancelled.
     */
    /** Where the export was saved; null when the dialog was cancelled; 'blank' when the core found nothing to export. */
    async saveExport(format: ExportFormat, fileName: string, text: TextArg): Promise<string | null | 'blank'> {
      const result = await client.call<{ path?: unknown; blank?: unknown } | null>('export_save', { format, fileName }, text);
      if (result?.blank === true) return 'blank';
      return typeof result?.path === 'string' && result.path !== '' ? result.path : null;
    },
  };
}

export type DocumentCalls = ReturnType<typeof createDocumentCalls>;

export const documentCalls: DocumentCalls = createDocumentCalls();
