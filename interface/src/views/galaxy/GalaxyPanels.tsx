// The galaxy view's panels: the hovered or selected node, the legend and the statistics.
import { t } from '../../shell/LocaleService';
import type { GalaxyNodeData, GalaxyStats } from './galaxyCalls';
import { GALAXY_TYPES, TYPE_COLOURS } from './galaxyDrawing';
import { CloseIcon, StatsIcon } from './GalaxyIcons';

export function NodeInfo({ node }: { node: GalaxyNodeData }) {
  return (
    <div className="qn-galaxy-panel qn-galaxy-info" data-testid="galaxy-info">
      <div className="qn-galaxy-info-head">
        <span className="qn-galaxy-dot" style={{ background: TYPE_COLOURS[node.type].dot }} />
        <span className="qn-galaxy-info-name" data-testid="galaxy-info-name">{node.name}</span>
        <span className="qn-galaxy-muted" data-testid="galaxy-info-type">({node.type})</span>
      </div>
      <div className="qn-galaxy-info-path" data-testid="galaxy-info-path">{node.path}</div>
      {node.valueText !== undefined && (
        <div className="qn-galaxy-info-value" data-testid="galaxy-info-value">{node.valueText}</div>
      )}
      {node.childCount > 0 && (
        <div className="qn-galaxy-muted" data-testid="galaxy-info-children">
          {node.childCount}
          {t('galaxy.children')}
        </div>
      )}
    </div>
  );
}

export function Legend() {
  return (
    <div className="qn-galaxy-panel qn-galaxy-legend" data-testid="galaxy-legend">
      <div className="qn-galaxy-title">{t('galaxy.legend')}</div>
      <div className="qn-galaxy-legend-grid">
        {GALAXY_TYPES.map((type) => (
          <div key={type} className="qn-galaxy-legend-item">
            <span className="qn-galaxy-dot" style={{ background: TYPE_COLOURS[type].dot }} />
            {t(`galaxy.types.${type}`)}
          </div>
        ))}
      </div>
    </div>
  );
}

export function StatsPanel({ stats, onClose }: { stats: GalaxyStats; onClose: () => void }) {
  return (
    <div className="qn-galaxy-panel qn-galaxy-stats" data-testid="galaxy-stats">
      <div className="qn-galaxy-stats-head">
        <span className="qn-galaxy-title">
          <StatsIcon /> {t('galaxy.stats')}
        </span>
        <button type="button" className="qn-galaxy-close" aria-label={t('galaxy.closeStats')} title={t('galaxy.closeStats')} onClick={onClose}>
          <CloseIcon />
        </button>
      </div>
      <dl className="qn-galaxy-stats-list">
        <dt>{t('galaxy.totalNodes')}</dt>
        <dd data-testid="galaxy-stats-nodes">{stats.totalNodes}</dd>
        <dt>{t('galaxy.totalLinks')}</dt>
        <dd data-testid="galaxy-stats-links">{stats.totalLinks}</dd>
        <dt>{t('galaxy.maxDepth')}</dt>
        <dd data-testid="galaxy-stats-depth">{stats.maxDepth}</dd>
      </dl>
      <div className="qn-galaxy-muted">{t('galaxy.byType')}</div>
      <dl className="qn-galaxy-stats-list">
        {stats.typeCounts.map(({ type, count }) => (
          <div key={type} className="qn-galaxy-stats-row">
            <dt>{t(`galaxy.types.${type}`)}</dt>
            <dd style={{ color: TYPE_COLOURS[type].dot }}>{count}</dd>
          </div>
        ))}
      </dl>
    </div>
  );
}
