import { describe, expect, it } from 'vitest';
import type { DesktopUpdateCheck, LatestManifest } from '../../bridge/DesktopBridge';
import type { KeyValueStore } from '../stores';
import {
  UPDATE_DISMISSED_KEY,
  decline,
  downloadTarget,
  isCheckShortcut,
  runCheck,
  runDownload,
  type UpdateDeps,
  type UpdateState,
} from './updateCheck';

const manifest = (over: Partial<LatestManifest> = {}): LatestManifest => ({
  version: '0.2.0',
  notes: null,
  url: null,
  linuxUrl: null,
  pageUrl: null,
  ...over,
});

function memoryStore(initial: Record<string, string> = {}): KeyValueStore & { data: Record<string, string> } {
  const data = { ...initial };
  return { data, get: (k) => data[k] ?? null, set: (k, v) => void (data[k] = v), remove: (k) => void delete data[k] };
}

function deps(answer: () => Promise<DesktopUpdateCheck>, store = memoryStore(), opened: string[] = [], openFails?: string): UpdateDeps {
  return {
    fetchLatest: answer,
    openUrl: async (url) => {
      if (openFails !== undefined) throw openFails;
      opened.push(url);
    },
    store,
    genericError: () => 'Something went wrong while checking for updates.',
  };
}

async function shown(manual: boolean, d: UpdateDeps): Promise<(UpdateState | null)[]> {
  const states: (UpdateState | null)[] = [];
  await runCheck(manual, d, (s) => states.push(s));
  return states;
}

const newer = async (): Promise<DesktopUpdateCheck> => ({ currentVersion: '0.1.8', update: manifest() });
const same = async (): Promise<DesktopUpdateCheck> => ({ currentVersion: '0.1.8', update: null });

describe('update check', () => {
  it('a manual check shows checking, then the outcome; a silent one shows only an offer', async () => {
    expect(await shown(true, deps(same))).toEqual([{ kind: 'checking' }, { kind: 'upToDate', currentVersion: '0.1.8' }]);
    expect(await shown(false, deps(same))).toEqual([null]);
    expect(await shown(true, deps(newer))).toEqual([
      { kind: 'checking' },
      { kind: 'available', currentVersion: '0.1.8', manifest: manifest() },
    ]);
  });

  it('a declined release stays quiet on a silent check only', async () => {
    const store = memoryStore({ [UPDATE_DISMISSED_KEY]: '0.2.0' });
    expect(await shown(false, deps(newer, store))).toEqual([{ kind: 'closed' }]);
    expect((await shown(true, deps(newer, store)))[1]).toMatchObject({ kind: 'available' });
    const newerStill = async () => ({ currentVersion: '0.1.8', update: manifest({ version: '0.2.1' }) });
    expect(await shown(false, deps(newerStill, store))).toMatchObject([{ kind: 'available' }]);
  });

  it('a failure is shown with its text on a manual check and hidden on a silent one', async () => {
    const failing = (text: unknown) => () => Promise.reject(text);
    expect(await shown(true, deps(failing('Update check failed (500 Internal Server Error)')))).toEqual([
      { kind: 'checking' },
      { kind: 'error', message: 'Update check failed (500 Internal Server Error)' },
    ]);
    expect((await shown(true, deps(failing(''))))[1]).toEqual({ kind: 'error', message: 'Something went wrong while checking for updates.' });
    expect(await shown(false, deps(failing('offline')))).toEqual([{ kind: 'closed' }]);
  });
});

describe('download and decline', () => {
  it.each([
    [{ linuxUrl: 'https://d/x.deb', url: 'https://d/x.exe', pageUrl: 'https://d/' }, 'https://d/x.deb'],
    [{ linuxUrl: '  ', url: 'https://d/x.exe', pageUrl: 'https://d/' }, 'https://d/x.exe'],
    [{ url: '', pageUrl: 'https://d/' }, 'https://d/'],
    [{}, null],
  ])('%j downloads from %j', (over, target) => {
    expect(downloadTarget(manifest(over))).toBe(target);
  });

  it('stores the version once the desktop took the address; a refusal or no address is an error', async () => {
    const store = memoryStore();
    const opened: string[] = [];
    expect(await runDownload(manifest({ linuxUrl: 'https://d/x.deb' }), deps(newer, store, opened))).toEqual({ kind: 'closed' });
    expect(opened).toEqual(['https://d/x.deb']);
    expect(store.data[UPDATE_DISMISSED_KEY]).toBe('0.2.0');

    const refused = memoryStore();
    expect(await runDownload(manifest({ url: 'https://evil/' }), deps(newer, refused, [], 'That download link is not allowed.'))).toEqual({
      kind: 'error',
      message: 'That download link is not allowed.',
    });
    expect(refused.data[UPDATE_DISMISSED_KEY]).toBeUndefined();
    expect(await runDownload(manifest(), deps(newer))).toEqual({ kind: 'error', message: 'Something went wrong while checking for updates.' });
  });

  it('declining remembers the version', () => {
    const store = memoryStore();
    expect(decline(manifest({ version: 'v0.2.0' }), store)).toEqual({ kind: 'closed' });
    expect(store.data[UPDATE_DISMISSED_KEY]).toBe('v0.2.0');
  });

  it.each([
    [{ key: 'u', ctrlKey: true, shiftKey: true }, true],
    [{ key: 'U', ctrlKey: true, shiftKey: true }, true],
    [{ key: 'u', ctrlKey: true, shiftKey: false }, false],
    [{ key: 'U', ctrlKey: true, shiftKey: true, altKey: true }, false],
  ])('%j is the check shortcut: %j', (event, yes) => {
    expect(isCheckShortcut({ altKey: false, metaKey: false, ...event })).toBe(yes);
  });
});
