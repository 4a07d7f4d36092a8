import { describe, expect, it } from 'vitest';
import { storageStore } from './stores';

function brokenStorage(): Storage {
  const fail = () => {
    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
  };
  return { getItem: fail, setItem: fail, removeItem: fail, clear: fail, key: fail, length: 0 };
}

describe('stores', () => {
  it('keeps texts in the storage it wraps', () => {
    window.localStorage.clear();
    const store = storageStore(() => window.localStorage);
    expect(store.get('quillon-theme')).toBeNull();
    store.set('quillon-theme', 'dark');
    expect(window.localStorage.getItem('quillon-theme')).toBe('dark');
    store.remove('quillon-theme');
    expect(store.get('quillon-theme')).toBeNull();
  });

  it('reads nothing and ignores writes when the storage fails or is missing', () => {
    for (const store of [
      storageStore(brokenStorage),
      storageStore(() => {
        throw new DOMException('denied', 'SecurityError');
      }),
    ]) {
      expect(store.get('json-viewer-view-type')).toBeNull();
      expect(() => store.set('json-viewer-view-type', 'tree')).not.toThrow();
      expect(() => store.remove('json-viewer-view-type')).not.toThrow();
    }
  });
});
