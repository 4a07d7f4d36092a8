// The calls behind the query panel. jq filters run in the host's jq worker process
// (a newer request kills a filter still running); JSONPath, the quick filters and the
// builder are core calls. The text is always named by its version when the host holds it.
// An output over 1 MB stays in the host: the answer carries its line count and first
// lines, the panel asks for the lines it draws, and the host copies it to the clipboard.
import { core, CoreError, type CoreClient } from '../../bridge/core';
import type { TextArg } from '../../bridge/textVersion';

export type QueryMode = 'jq' | 'jsonpath';

export interface Suggestion {
  label: string;
  value: string;
  tip: string;
}

/** An output the host holds: its size, and its first lines. */
export interface HeldOutput {
  outputId: number;
  lineCount: number;
  bytes: number;
  lines: string[];
}

/** An output as text, or held by the host. */
export type QueryOutput = string | HeldOutput;

export interface JqAnswer {
  /** A newer request (or leaving the tab) overtook this one: it must not be shown. */
  superseded: boolean;
  /** The whole output, or null when there is none or the host holds it (`output`). */
  result: string | null;
  output?: HeldOutput;
  error: string | null;
}

export interface LineWindow {
  lineCount: number;
  lines: string[];
}

export interface QueryCalls {
  /** Null once the jq engine has started; else why it could not ("Failed to initialize jq: …"). */
  pingJq(): Promise<string | null>;
  runJq(requestId: number, filter: string, text: TextArg): Promise<JqAnswer>;
  closeJq(): void;
  /** The matches as an indented array, or null when the expression or the text is blank. */
  jsonpath(expression: string, text: TextArg): Promise<QueryOutput | null>;
  /** Lines [from, from + count) of a held output. */
  lines(outputId: number, from: number, count: number): Promise<LineWindow>;
  releaseOutput(outputId: number): void;
  /** Puts a held output on the clipboard (the host does it; the text never comes here). */
  copyOutput(outputId: number): Promise<void>;
  suggestions(mode: QueryMode, text: TextArg): Promise<Suggestion[]>;
  /** The first record's member names (at most 30) for the JSONPath builder. */
  builderFields(text: TextArg): Promise<string[]>;
  buildJsonpath(field: string, operator: BuilderOperator, value: string): Promise<string>;
}

export type BuilderOperator = 'exists' | 'eq' | 'gt' | 'contains';

// The worker client refuses an id not above every earlier one, for the life of the
// host: ids keep rising across visits to the tab and across reloads of the page.
let lastRequestId = Date.now();

export function nextRequestId(): number {
  lastRequestId += 1;
  return lastRequestId;
}

export function createQueryCalls(client: CoreClient = core): QueryCalls {
  return {
    pingJq: async () => (await client.call<{ error: string | null }>('jq_ping', {})).error,
    runJq: (requestId, filter, text) => client.call<JqAnswer>('jq_run', { requestId, filter }, text),
    closeJq: () => {
      client.call('jq_close', {}).catch(() => {});
    },
    jsonpath: async (expression, text) => {
      const reply = await client.callBulk<{ output?: HeldOutput } | null>('jsonpath', { expression }, text);
      return reply.result?.output ?? reply.body;
    },
    lines: (outputId, from, count) => client.call<LineWindow>('query_lines', { outputId, from, count }),
    releaseOutput: (outputId) => {
      client.call('query_release', { outputId }).catch(() => {});
    },
    copyOutput: async (outputId) => {
      await client.call('query_copy', { outputId });
    },
    suggestions: (mode, text) => client.call<Suggestion[]>('suggest_queries', { mode }, text),
    builderFields: (text) => client.call<string[]>('jsonpath_builder_fields', {}, text),
    buildJsonpath: (field, operator, value) => client.call<string>('build_jsonpath', { field, operator, value }),
  };
}

export const queryCalls = createQueryCalls();

export function errorMessage(error: unknown): string {
  if (error instanceof CoreError || error instanceof Error) return error.message;
  return String(error);
}
