// The selected path, its value's type and the document's size.
import { t } from '../../shell/LocaleService';

const numberFormat = new Intl.NumberFormat();

export interface PathBarProps {
  path: string;
  type: string;
  nodeCount: number;
  depth: number;
}

export function PathBar({ path, type, nodeCount, depth }: PathBarProps) {
  return (
    <div className="qn-tree-path-bar" data-testid="tree-path-bar">
      <span className="qn-tree-path" data-testid="tree-path">
        {t('tree.path')}
        <code>{path}</code>
      </span>
      <span data-testid="tree-type">
        {t('tree.type')}
        {type}
      </span>
      <span data-testid="tree-nodes">
        {t('tree.nodes')}
        {numberFormat.format(nodeCount)}
      </span>
      <span data-testid="tree-depth">
        {t('tree.depth')}
        {depth}
      </span>
    </div>
  );
}
