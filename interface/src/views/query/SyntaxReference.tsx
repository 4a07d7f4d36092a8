// The syntax reference of the current mode, as a modal over the workspace: closed by a
// click outside it, its close mark, its Close button or Escape. The footer link opens in
// the desktop's browser.
import { createPortal } from 'react-dom';
import { t } from '../../shell/LocaleService';
import { Modal } from '../../shell/Modal';
import type { QueryMode } from './queryCalls';
import { JQ_MANUAL_URL, JQ_REFERENCE, JSONPATH_GUIDE_URL, JSONPATH_REFERENCE, TIP_AFTER } from './syntaxReference';

export interface SyntaxReferenceProps {
  mode: QueryMode;
  onClose: () => void;
  onOpenLink: (url: string) => void;
}

function Row({ expression, description }: { expression: string; description: string }) {
  return (
    <div className="qn-query-ref-row" data-testid="query-ref-row">
      <code>{expression}</code>
      <span>{description}</span>
    </div>
  );
}

function Tip() {
  return (
    <div className="qn-query-ref-tip" data-testid="query-ref-tip">
      <span className="qn-query-ref-bang" aria-hidden="true">
        !
      </span>
      <span>
        {t('query.tip.use')} <code>==</code> {t('query.tip.to')} <strong>{t('query.tip.compare')}</strong> {t('query.tip.values')} <code>=</code>{' '}
        {t('query.tip.will')} <strong>{t('query.tip.assign')}</strong> {t('query.tip.instead')}
      </span>
    </div>
  );
}

export function SyntaxReference({ mode, onClose, onOpenLink }: SyntaxReferenceProps) {
  const title = t(mode === 'jq' ? 'query.jqSyntaxTitle' : 'query.jsonpathSyntaxTitle');
  const url = mode === 'jq' ? JQ_MANUAL_URL : JSONPATH_GUIDE_URL;
  // Drawn over the whole window, not inside the panel's own layers.
  return createPortal(
    <Modal title={title} testId="query-syntax" className="qn-query-ref" closeLabel={t('query.close')} onClose={onClose}>
      <div className="qn-query-ref-body">
        {mode === 'jq'
          ? JQ_REFERENCE.map((section) => (
              <section key={section.title}>
                <h3>{t(`query.jqRef.${section.title}`)}</h3>
                {section.rows.map(([expression, description]) => (
                  <Row key={expression} expression={expression} description={t(`query.jqRef.${description}`)} />
                ))}
                {section.title === TIP_AFTER && <Tip />}
              </section>
            ))
          : JSONPATH_REFERENCE.map(([expression, description]) => (
              <Row key={expression} expression={expression} description={t(`query.jsonpathRef.${description}`)} />
            ))}
      </div>
      <div className="qn-query-ref-foot">
        <a
          href={url}
          data-testid="query-syntax-link"
          onClick={(event) => {
            event.preventDefault();
            onOpenLink(url);
          }}
        >
          {t(mode === 'jq' ? 'query.jqManual' : 'query.jsonpathGuide')}
        </a>
        <button type="button" className="qn-query-button" data-testid="query-syntax-done" onClick={onClose}>
          {t('query.close')}
        </button>
      </div>
    </Modal>,
    document.body,
  );
}
