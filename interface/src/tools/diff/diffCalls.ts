// The core calls behind the structural diff: the comparison of the two sides, each
// named by the version under which the host holds it (a side that has not changed is
// not sent again), and the formatting of one side.
import { core, type CoreClient } from '../../bridge/core';
import type { TextChange } from '../../bridge/hostTextMirror';
import type { TextArg, TextVersion } from '../../bridge/textVersion';
import { documentCalls, type ImportReply } from '../../workspace/documentCalls';
import { PAGE_SIZE } from '../rangePages';

export type DiffKind = 'added' | 'removed' | 'modified';

export type ValueKey = 'value' | 'left' | 'right';

export interface DiffEntry {
  path: string;
  type: DiffKind;
  value?: unknown;
  left?: unknown;
  right?: unknown;
  /**
   * A long value's first 64 UTF-16 units of compact JSON, in place of the value itself
   * (which `entries` answers whole when asked without clipping).
   */
  valueText?: string;
  leftText?: string;
  rightText?: string;
  /** Where the entry stands in the whole list. */
  index?: number;
}

const numbered = (entries: DiffEntry[], from: number): DiffEntry[] => entries.map((entry, i) => ({ ...entry, index: from + i }));

export interface DiffAnswer {
  leftValid: boolean;
  rightValid: boolean;
  /** The first page of the differences only (see RangePages); the counts are whole. */
  entries: DiffEntry[];
  counts?: { added: number; removed: number; modified: number } | null;
}

/** How many differences the comparison found in all. */
export function diffTotal(answer: DiffAnswer): number {
  const c = answer.counts;
  return c ? c.added + c.removed + c.modified : answer.entries.length;
}

export interface DiffCalls {
  compare(left: TextArg, right: TextArg, signal?: AbortSignal): Promise<{ answer: DiffAnswer; left: TextVersion; right: TextVersion }>;
  /** Differences from `from` on of the comparison of the two held texts (long values clipped unless `whole`). */
  entries(left: TextVersion, right: TextVersion, from: number, count: number, whole?: boolean): Promise<DiffEntry[]>;
  format(text: TextArg, signal?: AbortSignal): Promise<string>;
  release(version: TextVersion): void;
  /** Replays an editor's edits on the host's copy of a side (consuming its version). */
  editText(version: TextVersion, edits: readonly TextChange[]): Promise<TextVersion | null>;
  releaseText(version: TextVersion): void;
  /** Holds a text in the host: its version, or null when the host did not keep it. */
  holdText(text: string): Promise<TextVersion | null>;
  /**
   * The workspace's import conversion (YAML, XML, CSV to JSON) of a text named by its
   * version; a JSON file answers with that same version. A failure rejects with its message.
   */
  importText(text: TextArg, name: string, mediaType?: string): Promise<ImportReply>;
  /** Pretty JSON through the save dialog: the chosen path, or null when cancelled. */
  saveJson(fileName: string, text: TextArg): Promise<string | null>;
  /** The text as it is, through the save dialog (a held text is written from the host's copy). */
  saveText(fileName: string, text: TextArg): Promise<string | null>;
}

function savedPath(result: { path?: unknown } | null): string | null {
  return typeof result?.path === 'string' && result.path !== '' ? result.path : null;
}

export function createDiffCalls(client: CoreClient = core): DiffCalls {
  return {
    async compare(left, right, signal) {
      const { result, versions } = await client.callOnTexts<DiffAnswer>('diff_json', { limit: PAGE_SIZE, clipped: true }, { left, right }, { signal });
      return { answer: { ...result, entries: numbered(result.entries, 0) }, left: versions.left, right: versions.right };
    },
    async entries(left, right, from, count, whole = false) {
      const args = { leftTextId: left.id, rightTextId: right.id, from, count, clipped: !whole };
      const reply = await client.call<{ entries: DiffEntry[] }>('diff_entries', args);
      return numbered(reply.entries, from);
    },
    async format(text, signal) {
      const reply = await client.callBulk<{ text: string }>('diff_format_side', {}, text, { signal });
      return reply.result.text;
    },
    release: (version) => client.release(version),
    editText: (version, edits) => documentCalls.editText(version, edits),
    releaseText: (version) => client.release(version),
    holdText: async (text) => (await client.callBulk('hold_text', {}, text)).version ?? null,
    importText: (text, name, mediaType) => documentCalls.importText(text, name, mediaType),
    async saveJson(fileName, text) {
      return savedPath(await client.call<{ path?: unknown } | null>('export_save', { format: 'json', fileName }, text));
    },
    async saveText(fileName, text) {
      return savedPath(await client.call<{ path?: unknown } | null>('text_save', { fileName }, text));
    },
  };
}

export const diffCalls: DiffCalls = createDiffCalls();
