import { describe, expect, it } from 'vitest';
import { mockRequest } from './MockBar';
import {
  CHECK_FORMATS_KEY,
  errorCountKey,
  groupLibrary,
  readCheckFormats,
  rowsFromInput,
  seedFromInput,
  storeCheckFormats,
  type LibraryEntry,
} from './schemaText';

function memoryStore(initial: Record<string, string> = {}) {
  const values = new Map(Object.entries(initial));
  return {
    get: (key: string) => values.get(key) ?? null,
    set: (key: string, value: string) => void values.set(key, value),
    remove: (key: string) => void values.delete(key),
  };
}

describe('the mock fields', () => {
  it.each([
    ['10', 10],
    ['7.9', 7],
    ['0', 1],
    ['-5', 1],
    ['250', 100],
    ['', 1],
    ['abc', 1],
    ['1e2', 100],
  ])('Rows %j reads %d', (input, rows) => {
    expect(rowsFromInput(input)).toBe(rows);
  });

  it('reads an empty or unreadable seed as 0 and keeps any other number for the core', () => {
    expect(seedFromInput('')).toBe(0);
    expect(seedFromInput('x')).toBe(0);
    expect(seedFromInput('42.5')).toBe(42.5);
    expect(mockRequest({ profile: 'Sales Team', rows: '3.5', seed: '' })).toEqual({ profile: 'Sales Team', count: 3, seed: 0 });
  });
});

describe('the status line', () => {
  it('says error once and errors otherwise', () => {
    expect(errorCountKey(1)).toBe('schema.oneError');
    expect(errorCountKey(0)).toBe('schema.errors');
    expect(errorCountKey(100000)).toBe('schema.errors');
  });
});

describe('the Check formats choice', () => {
  it('is off until turned on, and is kept', () => {
    const store = memoryStore();
    expect(readCheckFormats(store)).toBe(false);
    storeCheckFormats(true, store);
    expect(store.get(CHECK_FORMATS_KEY)).toBe('true');
    expect(readCheckFormats(store)).toBe(true);
    storeCheckFormats(false, store);
    expect(readCheckFormats(store)).toBe(false);
    expect(readCheckFormats(memoryStore({ [CHECK_FORMATS_KEY]: 'yes' }))).toBe(false);
  });
});

describe('the library', () => {
  it('groups the cards under their categories in the categories order, leaving out empty ones', () => {
    const entry = (name: string, category: string): LibraryEntry => ({ name, category, description: '', schema: '{}' });
    const groups = groupLibrary(['AWS', 'Google Cloud', 'Stripe'], [entry('S', 'Stripe'), entry('A1', 'AWS'), entry('A2', 'AWS')]);
    expect(groups.map((g) => [g.category, g.entries.map((e) => e.name)])).toEqual([
      ['AWS', ['A1', 'A2']],
      ['Stripe', ['S']],
    ]);
  });
});
