// The core calls behind the type generator: a check whether a sample parses (keeping
// its text in the host when it is big, so Generate names it instead of sending it
// again) and the generation itself, whose code comes back as the bulk body.
import { core, type CoreClient } from '../../bridge/core';
import type { TextArg, TextVersion } from '../../bridge/textVersion';

export interface SampleCheck {
  parses: boolean;
  /** The version under which the host keeps the text, when it keeps it. */
  version: TextVersion | null;
}

export interface TypesCalls {
  check(text: string, signal?: AbortSignal): Promise<SampleCheck>;
  generate(language: string, rootName: string, sample: TextArg, signal?: AbortSignal): Promise<string>;
  release(version: TextVersion): void;
}

interface ParseAnswer {
  documentId?: number;
  error?: string;
}

export function createTypesCalls(client: CoreClient = core): TypesCalls {
  return {
    async check(text, signal) {
      const reply = await client.callBulk<ParseAnswer>('parse_document', { trim: true }, text, { signal });
      const { documentId } = reply.result;
      // Only whether it parses matters here; generation parses the text again.
      if (typeof documentId === 'number') client.call('release_document', { documentId }).catch(() => {});
      return { parses: typeof documentId === 'number', version: reply.version ?? null };
    },
    async generate(language, rootName, sample, signal) {
      const reply = await client.callBulk<null>('generate_types', { language, rootName }, sample, { signal });
      return reply.body ?? '';
    },
    release: (version) => client.release(version),
  };
}

export const typesCalls: TypesCalls = createTypesCalls();
