import { describe, expect, it } from 'vitest';
import { t } from '../shell/LocaleService';
import { en } from './en';

function countTexts(node: unknown): number {
  if (typeof node === 'string') return 1;
  return Object.values(node as object).reduce((n: number, child) => n + countTexts(child), 0);
}

describe('text lookup', () => {
  it.each([
    ['home', 'Quillon Home'],
    ['settings.title', 'Workspace settings'],
    ['settings.upToDate', 'You\u2019re up to date'],
    ['settings', 'settings'],
    ['no.such.key', 'no.such.key'],
    ['home.deeper', 'home.deeper'],
    ['toString', 'toString'],
  ])('%j reads %j', (key, text) => {
    expect(t(key)).toBe(text);
  });

  it('holds the whole English dictionary', () => {
    expect(countTexts(en)).toBe(559);
  });
});
