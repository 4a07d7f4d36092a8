import { describe, expect, it } from 'vitest';
import { navigateTarget, parkViewTabRequest } from './hostNavigation';
import { VIEW_TAB_SESSION_KEY, type KeyValueStore } from './stores';

function memoryStore(): KeyValueStore & { data: Map<string, string> } {
  const data = new Map<string, string>();
  return {
    data,
    get: (k) => data.get(k) ?? null,
    set: (k, v) => void data.set(k, v),
    remove: (k) => void data.delete(k),
  };
}

describe('native menu navigation', () => {
  it.each([
    ['/json-diff', '/json-diff'],
    ['/', '/'],
    ['json-diff', null],
    ['', null],
    [null, null],
  ])('navigate payload %j goes to %j', (payload, route) => {
    expect(navigateTarget(payload)).toBe(route);
  });

  it('parks a view-tab request away from the workspace and leaves it alone on it', () => {
    const session = memoryStore();
    expect(parkViewTabRequest('/', 'table', session)).toBeNull();
    expect(parkViewTabRequest('', 'table', session)).toBeNull();
    expect(session.data.size).toBe(0);

    expect(parkViewTabRequest('/json-schema', 'table', session)).toBe('/');
    expect(session.data.get(VIEW_TAB_SESSION_KEY)).toBe('table');
  });
});
