// The workspace's two modal dialogs: keyboard shortcuts and what's new.
import type { ReactNode } from 'react';
import { t } from '../shell/LocaleService';
import { Modal } from '../shell/Modal';
import { SHORTCUT_TABLE } from './shortcuts';

export function ShortcutsDialog({ onClose, diagnostics }: { onClose(): void; diagnostics?: ReactNode }) {
  return (
    <Modal title={t('workspace.shortcuts')} testId="shortcuts-dialog" onClose={onClose}>
      {SHORTCUT_TABLE.map((group) => (
        <section key={group.heading} className="qn-shortcut-group">
          <h3>{t(group.heading)}</h3>
          <ul>
            {group.entries.map((entry) => (
              <li key={entry.action}>
                <span>
                  {t(entry.action)}
                  {entry.note && <small className="qn-shortcut-note">{t(entry.note)}</small>}
                </span>
                <span className="qn-keys">
                  {entry.keys.map((key, index) => (
                    <kbd key={index}>{key}</kbd>
                  ))}
                </span>
              </li>
            ))}
          </ul>
        </section>
      ))}
      <p className="qn-shortcut-mac">{t('workspace.shortcutsMac')}</p>
      {diagnostics}
    </Modal>
  );
}

export interface WhatsNewEntry {
  title: string;
  description: string;
  audience?: 'all' | 'desktop' | 'web';
}

export const WHATS_NEW: readonly WhatsNewEntry[] = [
  {
    title: 'JWT Decoder',
    description: 'Decode JWT header and payload in the browser — inspect iat, exp, and nbf. Signature is not verified. Soft 32 KB paste limit.',
  },
  {
    title: 'YAML import',
    description: 'Import .yaml / .yml files in Viewer, Diff, Schema, and Types (and desktop Open). Converted to JSON locally.',
  },
  {
    title: 'Webhook → Viewer / Diff / Schema',
    description: 'Open a captured webhook JSON body in Viewer, Diff, or Schema with one click.',
  },
  { title: 'JWT in primary nav', description: 'JWT Decoder is in the main toolbar. Types moved under More.' },
];

export function WhatsNewDialog({ onClose }: { onClose(): void }) {
  const entries = WHATS_NEW.filter((entry) => !entry.audience || entry.audience === 'all' || entry.audience === 'desktop');
  return (
    <Modal title={t('workspace.whatsNew')} subtitle={t('workspace.whatsNewSubtitle')} testId="whats-new-dialog" onClose={onClose}>
      <ul className="qn-whats-new">
        {entries.map((entry) => (
          <li key={entry.title}>
            <strong>{entry.title}</strong>
            <p>{entry.description}</p>
          </li>
        ))}
      </ul>
      <div className="qn-modal-actions">
        <button type="button" className="qn-primary-button" onClick={onClose} data-testid="whats-new-got-it">
          {t('workspace.gotIt')}
        </button>
      </div>
    </Modal>
  );
}
