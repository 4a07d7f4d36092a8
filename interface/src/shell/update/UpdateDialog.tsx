// The update dialog, mounted once for the whole run: one silent check 8 s after start,
// manual checks from the Help menu, the settings panel and Ctrl+Shift+U, and the
// status boxes and the offer of a newer release.
import { useCallback, useEffect, useRef, useState } from 'react';
import { isDesktopHost, latestUpdate, openLink } from '../../bridge/DesktopBridge';
import { useHostEvent } from '../../bridge/useHostEvent';
import { t } from '../LocaleService';
import { CHECK_UPDATES_EVENT } from '../SettingsPanel';
import { DownloadIcon } from '../shellIcons';
import { preferenceStore } from '../stores';
import {
  AUTOMATIC_CHECK_DELAY_MS,
  CHECK_UPDATES_HOST_EVENT,
  CLOSED,
  decline,
  isCheckShortcut,
  runCheck,
  runDownload,
  type UpdateDeps,
  type UpdateState,
} from './updateCheck';
import './update.css';

const deps: UpdateDeps = {
  fetchLatest: latestUpdate,
  openUrl: openLink,
  store: preferenceStore,
  genericError: () => t('settings.updateError'),
};

export function UpdateDialog() {
  const [state, setState] = useState<UpdateState>(CLOSED);
  const [opening, setOpening] = useState(false);
  const alive = useRef(true);
  const confirm = useRef<HTMLButtonElement>(null);

  const check = useCallback((manual: boolean) => {
    if (!isDesktopHost()) return;
    void runCheck(manual, deps, (next) => {
      if (alive.current && next !== null) setState(next);
    });
  }, []);

  useEffect(() => {
    alive.current = true;
    const timer = setTimeout(() => check(false), AUTOMATIC_CHECK_DELAY_MS);
    const onRequest = () => check(true);
    const onKey = (event: KeyboardEvent) => {
      if (!isCheckShortcut(event)) return;
      event.preventDefault();
      check(true);
    };
    window.addEventListener(CHECK_UPDATES_EVENT, onRequest);
    window.addEventListener('keydown', onKey, true);
    return () => {
      alive.current = false;
      clearTimeout(timer);
      window.removeEventListener(CHECK_UPDATES_EVENT, onRequest);
      window.removeEventListener('keydown', onKey, true);
    };
  }, [check]);

  useHostEvent(CHECK_UPDATES_HOST_EVENT, () => check(true));

  const available = state.kind === 'available' ? state : null;

  const onDecline = useCallback(() => {
    if (!available) return;
    setOpening(false);
    setState(decline(available.manifest, preferenceStore));
  }, [available]);

  const onDownload = useCallback(() => {
    if (!available || opening) return;
    setOpening(true);
    void runDownload(available.manifest, deps).then((next) => {
      if (!alive.current) return;
      setOpening(false);
      setState(next);
    });
  }, [available, opening]);

  useEffect(() => {
    if (!available) return undefined;
    confirm.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      onDecline();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [available, onDecline]);

  if (state.kind === 'closed') return null;

  if (available) {
    const notes = (available.manifest.notes ?? '').trim();
    return (
      <div className="qn-modal-backdrop" data-testid="update-backdrop" onMouseDown={(e) => e.target === e.currentTarget && onDecline()}>
        <div className="qn-modal qn-update-dialog" role="alertdialog" aria-modal="true" aria-label={t('settings.updateAvailable')} data-testid="update-dialog">
          <div className="qn-modal-head">
            <h2 className="qn-update-title">
              <span className="qn-update-icon">
                <DownloadIcon size={18} />
              </span>
              {t('settings.updateAvailable')}
            </h2>
            <button type="button" className="qn-modal-close" aria-label={t('workspace.close')} onClick={onDecline} data-testid="update-close">
              <svg width="14" height="14" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" aria-hidden="true">
                <path d="M6 6l12 12M18 6 6 18" />
              </svg>
            </button>
          </div>
          <p data-testid="update-summary">
            {`${t('settings.updateAvailableBody')} ${available.manifest.version}. ${t('settings.version')} ${available.currentVersion}.`}
          </p>
          {notes !== '' && (
            <p className="qn-update-notes" data-testid="update-notes">
              {notes}
            </p>
          )}
          <p className="qn-update-hint" data-testid="update-hint">
            {opening ? t('settings.openingInstaller') : t('settings.updateDownloadHint')}
          </p>
          <div className="qn-modal-actions qn-update-actions">
            <button type="button" className="qn-secondary-button" onClick={onDecline} data-testid="update-later">
              {t('settings.updateLater')}
            </button>
            <button ref={confirm} type="button" className="qn-update-confirm" onClick={onDownload} aria-disabled={opening} data-testid="update-download">
              {opening ? t('settings.openingInstaller') : t('settings.downloadUpdate')}
            </button>
          </div>
        </div>
      </div>
    );
  }

  const close = () => setState(CLOSED);
  const checking = state.kind === 'checking';
  const title = checking ? t('settings.checkingUpdates') : state.kind === 'upToDate' ? t('settings.upToDate') : t('settings.updateErrorTitle');
  const text = checking
    ? t('settings.checkingUpdatesHint')
    : state.kind === 'upToDate'
      ? `${t('settings.version')} ${state.currentVersion}`
      : state.kind === 'error'
        ? state.message
        : '';
  return (
    <div
      className="qn-modal-backdrop qn-update-status-backdrop"
      data-testid="update-status-backdrop"
      onMouseDown={(e) => !checking && e.target === e.currentTarget && close()}
    >
      <div className="qn-update-status" role="status" data-testid="update-status" data-state={state.kind}>
        {checking && <span className="qn-update-spinner" aria-hidden="true" />}
        <div className="qn-update-status-text">
          <strong data-testid="update-status-title">{title}</strong>
          <span data-testid="update-status-text">{text}</span>
        </div>
        {!checking && (
          <button type="button" className="qn-update-confirm" onClick={close} data-testid="update-ok">
            {t('settings.updateOk')}
          </button>
        )}
      </div>
    </div>
  );
}
