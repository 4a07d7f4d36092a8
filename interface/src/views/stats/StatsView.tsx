// The stats view: nine counters, the value types in the order the walk met them, and
// three further figures, all from one core walk per document. A document that counts as
// empty (null, false, 0 or "") or none at all shows the empty state.
import { useEffect, useState } from 'react';
import { t } from '../../shell/LocaleService';
import { statsCalls as defaultCalls, type JsonStats, type StatsCalls } from './statsCalls';
import './stats.css';

export interface StatsViewProps {
  /** The core's id of the Document shown, or null when there is none. */
  documentId: number | null;
  calls?: StatsCalls;
}

type Loaded = { documentId: number; stats: JsonStats | null; error: string | null };

const COUNTERS: { label: string; value: (s: JsonStats) => number; testId: string }[] = [
  { label: 'stats.totalKeys', value: (s) => s.totalKeys, testId: 'total-keys' },
  { label: 'stats.totalValues', value: (s) => s.totalValues, testId: 'total-values' },
  { label: 'stats.maxDepth', value: (s) => s.maxDepth, testId: 'max-depth' },
  { label: 'stats.arrays', value: (s) => s.arrayCount, testId: 'arrays' },
  { label: 'stats.objects', value: (s) => s.objectCount, testId: 'objects' },
  { label: 'stats.strings', value: (s) => s.stringCount, testId: 'strings' },
  { label: 'stats.numbers', value: (s) => s.numberCount, testId: 'numbers' },
  { label: 'stats.booleans', value: (s) => s.booleanCount, testId: 'booleans' },
  { label: 'stats.nulls', value: (s) => s.nullCount, testId: 'nulls' },
];

function ChartIcon() {
  return (
    <svg className="qn-stats-empty-icon" width="48" height="48" viewBox="0 0 24 24" aria-hidden="true">
      <path d="M3 3v18h18" fill="none" stroke="currentColor" strokeWidth="1.6" strokeLinecap="round" />
      <rect x="7" y="12" width="3" height="6" rx="0.5" fill="currentColor" />
      <rect x="12" y="8" width="3" height="10" rx="0.5" fill="currentColor" />
      <rect x="17" y="5" width="3" height="13" rx="0.5" fill="currentColor" />
    </svg>
  );
}

export function StatsView({ documentId, calls = defaultCalls }: StatsViewProps) {
  const [loaded, setLoaded] = useState<Loaded | null>(null);

  useEffect(() => {
    if (documentId === null) return undefined;
    const owner = new AbortController();
    calls
      .stats(documentId, owner.signal)
      .then((reply) => setLoaded({ documentId, stats: reply.stats, error: null }))
      .catch((error: unknown) => {
        // A failed walk shows the empty state; nothing is reported.
        if (!owner.signal.aborted) setLoaded({ documentId, stats: null, error: error instanceof Error ? error.message : String(error) });
      });
    return () => owner.abort();
  }, [calls, documentId]);

  const current = documentId !== null && loaded?.documentId === documentId ? loaded : null;
  if (documentId !== null && current === null) return <div className="qn-stats-view" data-testid="stats-view" data-stats-status="loading" data-document-id={documentId} />;
  const stats = current?.stats ?? null;
  if (!stats) {
    return (
      <div className="qn-stats-view" data-testid="stats-view" data-stats-status="empty" data-document-id={documentId ?? ''}>
        <div className="qn-stats-empty" data-testid="stats-empty">
          <ChartIcon />
          <p>{t('stats.empty')}</p>
        </div>
      </div>
    );
  }

  const numbers = new Intl.NumberFormat();
  const share = (count: number) => (stats.totalValues > 0 ? (count / stats.totalValues) * 100 : 0);
  return (
    <div className="qn-stats-view" data-testid="stats-view" data-stats-status="shown" data-document-id={documentId ?? ''}>
      <div className="qn-stats-content">
        <h2 className="qn-stats-heading">{t('stats.heading')}</h2>
        <p className="qn-stats-subheading">{t('stats.subheading')}</p>
        <div className="qn-stats-cards">
          {COUNTERS.map((counter) => (
            <div key={counter.testId} className="qn-stats-card" data-testid={`stats-${counter.testId}`}>
              <span className="qn-stats-card-label">{t(counter.label)}</span>
              <span className="qn-stats-card-value">{numbers.format(counter.value(stats))}</span>
            </div>
          ))}
        </div>
        <div className="qn-stats-panels">
          <section className="qn-stats-panel" data-testid="stats-distribution">
            <h3>{t('stats.distribution')}</h3>
            {stats.valueTypes.map(({ type, count }) => (
              <div key={type} className="qn-stats-type" data-type={type}>
                <span className="qn-stats-type-name">{t(`stats.types.${type}`)}</span>
                <span className="qn-stats-bar" aria-hidden="true">
                  <span className={`qn-stats-bar-fill qn-stats-fill-${type}`} style={{ width: `${share(count)}%` }} />
                </span>
                <span className="qn-stats-type-count">{numbers.format(count)}</span>
              </div>
            ))}
          </section>
          <section className="qn-stats-panel" data-testid="stats-metrics">
            <h3>{t('stats.metrics')}</h3>
            <div className="qn-stats-metric" data-testid="stats-string-length">
              <span>{t('stats.totalStringLength')}</span>
              <span className="qn-stats-metric-value">{`${numbers.format(stats.stringLength)}${t('stats.chars')}`}</span>
            </div>
            <div className="qn-stats-metric" data-testid="stats-average-depth">
              <span>{t('stats.averageDepth')}</span>
              <span className="qn-stats-metric-value">{stats.averageDepth}</span>
            </div>
            <div className="qn-stats-metric" data-testid="stats-complexity">
              <span>{t('stats.complexity')}</span>
              <span className={`qn-stats-metric-value qn-stats-complexity-${stats.complexity}`}>{t(`stats.${stats.complexity}`)}</span>
            </div>
          </section>
        </div>
      </div>
    </div>
  );
}
