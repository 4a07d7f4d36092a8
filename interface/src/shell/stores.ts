// The preference store (kept between runs) and the session store (this run only).
// Storage can be unavailable or full; preferences are optional, so a failed read
// answers null (the caller's default applies) and a failed write is ignored.

export interface KeyValueStore {
  get(key: string): string | null;
  set(key: string, value: string): void;
  remove(key: string): void;
}

export function storageStore(storage: () => Storage): KeyValueStore {
  return {
    get(key) {
      try {
        return storage().getItem(key);
      } catch {
        return null;
      }
    },
    set(key, value) {
      try {
        storage().setItem(key, value);
      } catch {
        // A preference that cannot be kept still applies for this run.
      }
    },
    remove(key) {
      try {
        storage().removeItem(key);
      } catch {
        // Nothing to undo.
      }
    },
  };
}

export const preferenceStore: KeyValueStore = storageStore(() => window.localStorage);
export const sessionStore: KeyValueStore = storageStore(() => window.sessionStorage);

/** Session key of a view-tab request that arrived while a tool screen was shown. */
export const VIEW_TAB_SESSION_KEY = 'qn-desktop-view-tab';
