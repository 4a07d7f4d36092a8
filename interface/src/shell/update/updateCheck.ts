// What the update dialog shows and how a check, a download and a decline move it.
// Kept apart from the drawing so each path can be exercised without a window.
import type { DesktopUpdateCheck, LatestManifest } from '../../bridge/DesktopBridge';
import type { KeyValueStore } from '../stores';

export const UPDATE_DISMISSED_KEY = 'quillon-update-dismissed';
export const CHECK_UPDATES_HOST_EVENT = 'quillon://check-updates';
export const AUTOMATIC_CHECK_DELAY_MS = 8000;

export type UpdateState =
  | { kind: 'closed' }
  | { kind: 'checking' }
  | { kind: 'upToDate'; currentVersion: string }
  | { kind: 'available'; currentVersion: string; manifest: LatestManifest }
  | { kind: 'error'; message: string };

export const CLOSED: UpdateState = { kind: 'closed' };

export interface UpdateDeps {
  fetchLatest(): Promise<DesktopUpdateCheck>;
  openUrl(url: string): Promise<void>;
  store: KeyValueStore;
  /** The text shown when a failure carries none. */
  genericError(): string;
}

function failureText(error: unknown, fallback: string): string {
  const text = typeof error === 'string' ? error : error instanceof Error ? error.message : '';
  return text.trim() === '' ? fallback : text;
}

/**
 * Runs one check. `apply` receives each state to show; a silent check shows nothing
 * while it runs and nothing when it fails or finds no update.
 */
export async function runCheck(manual: boolean, deps: UpdateDeps, apply: (next: UpdateState | null) => void): Promise<void> {
  if (manual) apply({ kind: 'checking' });
  let answer: DesktopUpdateCheck;
  try {
    answer = await deps.fetchLatest();
  } catch (error) {
    apply(manual ? { kind: 'error', message: failureText(error, deps.genericError()) } : CLOSED);
    return;
  }
  const update = answer?.update ?? null;
  if (!update) {
    // null: leave what is shown.
    apply(manual ? { kind: 'upToDate', currentVersion: answer.currentVersion } : null);
    return;
  }
  if (!manual && deps.store.get(UPDATE_DISMISSED_KEY) === update.version) {
    apply(CLOSED);
    return;
  }
  apply({ kind: 'available', currentVersion: answer.currentVersion, manifest: update });
}

const nonEmpty = (text: string | null | undefined): text is string => typeof text === 'string' && text.trim() !== '';

/**
 * Where Download sends the user: the Linux package when the release names one, else
 * the installer address, else the downloads page.
 */
export function downloadTarget(manifest: LatestManifest): string | null {
  if (nonEmpty(manifest.linuxUrl)) return manifest.linuxUrl;
  if (nonEmpty(manifest.url)) return manifest.url;
  if (nonEmpty(manifest.pageUrl)) return manifest.pageUrl;
  return null;
}

/** Download: hands the target to the desktop; the answer is the state to show next. */
export async function runDownload(manifest: LatestManifest, deps: UpdateDeps): Promise<UpdateState> {
  const target = downloadTarget(manifest);
  if (target === null) return { kind: 'error', message: deps.genericError() };
  try {
    await deps.openUrl(target);
  } catch (error) {
    return { kind: 'error', message: failureText(error, deps.genericError()) };
  }
  deps.store.set(UPDATE_DISMISSED_KEY, manifest.version);
  return CLOSED;
}

/** Later, the close button, Escape or a press outside: this release is not offered silently again. */
export function decline(manifest: LatestManifest, store: KeyValueStore): UpdateState {
  store.set(UPDATE_DISMISSED_KEY, manifest.version);
  return CLOSED;
}

/** Ctrl+Shift+U (either case of the letter) asks for a manual check. */
export function isCheckShortcut(event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'shiftKey' | 'altKey' | 'metaKey'>): boolean {
  return event.ctrlKey && event.shiftKey && !event.altKey && !event.metaKey && (event.key === 'u' || event.key === 'U');
}
