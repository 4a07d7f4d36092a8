// The selected path, step by step; a step selects its path and opens the way to it.
import { Fragment } from 'react';
import { t } from '../../shell/LocaleService';
import type { BreadcrumbStep } from './treeCalls';

export function Breadcrumb({ steps, onStep }: { steps: readonly BreadcrumbStep[]; onStep(path: string): void }) {
  return (
    <nav className="qn-tree-breadcrumb" aria-label={t('tree.breadcrumb')} data-testid="tree-breadcrumb">
      {steps.map((step, index) => {
        const current = index === steps.length - 1;
        return (
          <Fragment key={step.path}>
            {index > 0 && (
              <span className="qn-tree-crumb-separator" aria-hidden="true">
                /
              </span>
            )}
            <button
              type="button"
              className={`qn-tree-crumb${current ? ' current' : ''}`}
              aria-current={current ? 'location' : undefined}
              title={step.path}
              data-path={step.path}
              onClick={() => onStep(step.path)}
            >
              {step.label}
            </button>
          </Fragment>
        );
      })}
    </nav>
  );
}
