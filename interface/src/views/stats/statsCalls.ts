// The core call behind the stats view: one walk over the stored document per question.
import { core, type CoreClient } from '../../bridge/core';

export type StatsTypeName = 'object' | 'array' | 'string' | 'number' | 'boolean' | 'null';
export type Complexity = 'low' | 'medium' | 'high';

export interface JsonStats {
  totalKeys: number;
  totalValues: number;
  maxDepth: number;
  arrayCount: number;
  objectCount: number;
  stringCount: number;
  numberCount: number;
  booleanCount: number;
  nullCount: number;
  /** Of string values, in UTF-16 code units. */
  stringLength: number;
  /** In the order the walk first met each type. */
  valueTypes: { type: StatsTypeName; count: number }[];
  /** maxDepth / totalValues with two decimals. */
  averageDepth: string;
  complexity: Complexity;
}

/** `stats` is null when the document counts as empty (null, false, 0 or ""). */
export interface StatsReply {
  stats: JsonStats | null;
}

export interface StatsCalls {
  stats(documentId: number, signal?: AbortSignal): Promise<StatsReply>;
}

export function createStatsCalls(client: CoreClient = core): StatsCalls {
  return {
    stats: (documentId, signal) => client.call<StatsReply>('document_stats', { documentId }, undefined, { signal }),
  };
}

export const statsCalls: StatsCalls = createStatsCalls();
