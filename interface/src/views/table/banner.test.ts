import { describe, expect, it } from 'vitest';
import { bannerText } from './TableView';

describe('the table banner', () => {
  it.each([
    [{ columns: 3, rows: 3 }, 'Readability view \u2014 3 columns are the union of keys across 3 rows.'],
    [{ columns: 1, rows: 1 }, 'Readability view \u2014 1 column are the union of keys across 1 row.'],
    [{ columns: 1, rows: 250000 }, 'Readability view \u2014 1 column are the union of keys across 250000 rows.'],
  ])('names the grid %j', (grid, start) => {
    expect(bannerText(grid).startsWith(start)).toBe(true);
    expect(bannerText(grid)).toContain('Missing keys show as \u2014. Strings longer than 48 characters are clamped;');
  });

  it('reads the second text for any other root', () => {
    expect(bannerText(null)).toBe(
      'Table view is a readability projection of nested JSON. Long strings are clamped to 48 characters (2 lines); hover, click, or focus a truncated cell for the full value. Text view has the full document.',
    );
  });
});
