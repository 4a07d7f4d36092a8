// The schema screen's small rules: how the mock fields read what is typed, how the
// status line counts errors, the stored "Check formats" choice, and the library's
// cards grouped by category.
import { preferenceStore, type KeyValueStore } from '../../shell/stores';

export type SchemaTab = 'validate' | 'generate' | 'library' | 'mock';
export const TABS: readonly SchemaTab[] = ['validate', 'generate', 'library', 'mock'];

export const CHECK_FORMATS_KEY = 'quillon-schema-check-formats';

/** Whether format keywords are checked; off unless the user turned it on. */
export function readCheckFormats(store: KeyValueStore = preferenceStore): boolean {
  return store.get(CHECK_FORMATS_KEY) === 'true';
}

export function storeCheckFormats(on: boolean, store: KeyValueStore = preferenceStore): void {
  store.set(CHECK_FORMATS_KEY, on ? 'true' : 'false');
}

export const MIN_ROWS = 1;
export const MAX_ROWS = 100;

/** The Rows field: a finite number loses its fraction and is kept within 1..100; anything else is 1. */
export function rowsFromInput(input: string): number {
  const value = input.trim() === '' ? NaN : Number(input);
  if (!Number.isFinite(value)) return MIN_ROWS;
  return Math.min(MAX_ROWS, Math.max(MIN_ROWS, Math.trunc(value)));
}

/** The Seed field: an empty field reads 0 (the generator raises it to 1); what is not a number too. */
export function seedFromInput(input: string): number {
  const value = Number(input);
  return Number.isFinite(value) ? value : 0;
}

/** The status line's error count: "1 error found", "3 errors found". */
export function errorCountKey(count: number): 'schema.oneError' | 'schema.errors' {
  return count === 1 ? 'schema.oneError' : 'schema.errors';
}

export interface LibraryEntry {
  name: string;
  description: string;
  category: string;
  schema: string;
}

export interface LibraryGroup {
  category: string;
  entries: LibraryEntry[];
}

/** The cards under their category headings, categories in the library's order. */
export function groupLibrary(categories: readonly string[], entries: readonly LibraryEntry[]): LibraryGroup[] {
  return categories
    .map((category) => ({ category, entries: entries.filter((entry) => entry.category === category) }))
    .filter((group) => group.entries.length > 0);
}

/** What the Validate tab's schema pane shows while its text is empty. */
export const SAMPLE_SCHEMA = [
  '{',
  '  "type": "object",',
  '  "properties": {',
  '    "name": { "type": "string" },',
  '    "age": { "type": "integer", "minimum": 0 }',
  '  },',
  '  "required": ["name"]',
  '}',
].join('\n');

/** What the Mock Data tab's schema pane shows while its text is empty. */
export const MOCK_SCHEMA_PLACEHOLDER = '{"type":"object","properties":{"id":{"type":"integer"}}}';

export const ERROR_MESSAGE_CHARS = 300;

/** A message too long for its row is cut; the row's tooltip holds it whole. */
export function shownMessage(message: string): string {
  return message.length <= ERROR_MESSAGE_CHARS ? message : `${message.slice(0, ERROR_MESSAGE_CHARS - 1)}…`;
}
