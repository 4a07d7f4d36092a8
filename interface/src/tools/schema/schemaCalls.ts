// The core calls behind the schema tools. The data and schema texts are named by the
// versions under which the host holds them (a text that has not changed is not sent
// again); generated texts come back as the answer.
import { core, type CoreClient } from '../../bridge/core';
import type { TextChange } from '../../bridge/hostTextMirror';
import type { TextArg, TextVersion } from '../../bridge/textVersion';
import { documentCalls, type ImportReply } from '../../workspace/documentCalls';
import { PAGE_SIZE } from '../rangePages';
import type { LibraryEntry } from './schemaText';

export type Pane = 'data' | 'schema';

export interface ValidationError {
  path: string;
  message: string;
}

export interface ValidationResult {
  valid: boolean;
  /** The first page of the errors only (see RangePages); errorCount counts them all. */
  errors: ValidationError[];
  errorCount?: number;
}

/** How many errors the validation found in all. */
export function errorTotal(result: ValidationResult): number {
  return result.errorCount ?? result.errors.length;
}

export interface SchemaCheck {
  dataValid: boolean;
  schemaValid: boolean;
  /** Null while a text is blank, or when only the texts were checked. */
  result: ValidationResult | null;
}

export interface CheckOptions {
  /** Validate the data (the Validate tab), or only say whether each text parses. */
  validate: boolean;
  formats: boolean;
}

export interface MockRequest {
  profile: string;
  count: number;
  seed: number;
}

export interface SchemaLibrary {
  categories: string[];
  schemas: LibraryEntry[];
}

export interface SchemaCalls {
  check(data: TextArg, schema: TextArg, options: CheckOptions): Promise<{ answer: SchemaCheck; data: TextVersion; schema: TextVersion }>;
  /** Errors from `from` on of the validation of the two held texts. */
  errors(data: TextVersion, schema: TextVersion, formats: boolean, from: number, count: number): Promise<ValidationError[]>;
  /** The schema derived from the data, as indented JSON; a failure rejects with the core's message. */
  generate(data: TextArg): Promise<string>;
  mock(schema: TextArg, request: MockRequest): Promise<string>;
  format(pane: Pane, text: TextArg): Promise<string>;
  library(): Promise<SchemaLibrary>;
  release(version: TextVersion): void;
  editText(version: TextVersion, edits: readonly TextChange[]): Promise<TextVersion | null>;
  releaseText(version: TextVersion): void;
  /** Holds a text in the host: its version, or null when the host did not keep it. */
  holdText(text: string): Promise<TextVersion | null>;
  /**
   * The workspace's import conversion (YAML, XML, CSV to JSON) of a text named by its
   * version; a JSON file answers with that same version. A failure rejects with its message.
   */
  importText(text: TextArg, name: string, mediaType?: string): Promise<ImportReply>;
}

export function createSchemaCalls(client: CoreClient = core): SchemaCalls {
  /** A text the call had to hold afresh is nobody's version: the host may forget it. */
  const releaseNew = (arg: TextArg, version: TextVersion | undefined) => {
    if (version && version.id !== arg.version?.id) client.release(version);
  };
  return {
    async check(data, schema, options) {
      const { result, versions } = await client.callOnTexts<SchemaCheck>('validate_schema', { ...options, limit: PAGE_SIZE }, { data, schema });
      return { answer: result, data: versions.data, schema: versions.schema };
    },
    async errors(data, schema, formats, from, count) {
      const args = { dataTextId: data.id, schemaTextId: schema.id, formats, from, count };
      return (await client.call<{ errors: ValidationError[] }>('schema_errors', args)).errors;
    },
    async generate(data) {
      const { result, versions } = await client.callOnTexts<{ schema: string }>('generate_schema', {}, { data });
      releaseNew(data, versions.data);
      return result.schema;
    },
    async mock(schema, request) {
      const { result, versions } = await client.callOnTexts<{ rows: string }>('generate_mock_data', { ...request }, { schema });
      releaseNew(schema, versions.schema);
      return result.rows;
    },
    async format(pane, text) {
      const reply = await client.callBulk<{ text: string }>('schema_format', { pane }, text);
      return reply.result.text;
    },
    library: () => client.call<SchemaLibrary>('schema_library'),
    release: (version) => client.release(version),
    editText: (version, edits) => documentCalls.editText(version, edits),
    releaseText: (version) => client.release(version),
    holdText: async (text) => (await client.callBulk('hold_text', {}, text)).version ?? null,
    importText: (text, name, mediaType) => documentCalls.importText(text, name, mediaType),
  };
}

export const schemaCalls: SchemaCalls = createSchemaCalls();
