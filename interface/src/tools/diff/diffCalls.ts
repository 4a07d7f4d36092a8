// The core calls behind the structural diff: the comparison of the two sides, each
// named by the version under which the host holds it (a side that has not changed is
// not sent again), and the formatting of one side.
import { core, type CoreClient } from '../../bridge/core';
import type { TextArg, TextVersion } from '../../bridge/textVersion';

export type DiffKind = 'added' | 'removed' | 'modified';

export interface DiffEntry {
  path: string;
  type: DiffKind;
  value?: unknown;
  left?: unknown;
  right?: unknown;
}

export interface DiffAnswer {
  leftValid: boolean;
  rightValid: boolean;
  entries: DiffEntry[];
}

export interface DiffCalls {
  compare(left: TextArg, right: TextArg, signal?: AbortSignal): Promise<{ answer: DiffAnswer; left: TextVersion; right: TextVersion }>;
  format(text: string, signal?: AbortSignal): Promise<string>;
  release(version: TextVersion): void;
}

export function createDiffCalls(client: CoreClient = core): DiffCalls {
  return {
    async compare(left, right, signal) {
      const { result, versions } = await client.callOnTexts<DiffAnswer>('diff_json', {}, { left, right }, { signal });
      return { answer: result, left: versions.left, right: versions.right };
    },
    async format(text, signal) {
      const reply = await client.callBulk<{ text: string }>('diff_format_side', {}, text, { signal });
      return reply.result.text;
    },
    release: (version) => client.release(version),
  };
}

export const diffCalls: DiffCalls = createDiffCalls();
