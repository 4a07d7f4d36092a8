// The stats view in the real window: the worked example's every figure, the empty
// state for a root that counts as empty, and figures that follow a new text.
import assert from 'node:assert/strict';
import { test, run } from './lib/harness.mjs';
import { click, setText, waitFor, workspaceReady } from './workspace_support.mjs';

process.env.LANG = 'en_US.UTF-8';

async function showStats(h, json) {
  const before = await h.driver.executeScript('const d = window.__quillon.workspace.get().document; return d ? d.id : null');
  await click(h, 'tab-text');
  await setText(h, json);
  await click(h, 'tab-stats');
  // The figures of the new text's document, not the last one's.
  return waitFor(h, `const d = window.__quillon.workspace.get().document;
    const v = document.querySelector('[data-testid=stats-view]');
    return d && d.id !== arguments[0] && v && v.dataset.documentId === String(d.id)
      && (v.dataset.statsStatus === 'shown' || v.dataset.statsStatus === 'empty') && v.dataset.statsStatus`, 10000, before);
}

function figures(h) {
  return h.driver.executeScript(`const view = document.querySelector('[data-testid=stats-view]');
    const text = (id) => { const el = view.querySelector('[data-testid="' + id + '"]'); return el && el.textContent; };
    return {
      heading: view.querySelector('h2').textContent,
      subheading: view.querySelector('.qn-stats-subheading').textContent,
      cards: Array.from(view.querySelectorAll('.qn-stats-card')).map((c) => [c.children[0].textContent, c.children[1].textContent]),
      types: Array.from(view.querySelectorAll('.qn-stats-type')).map((l) => [l.children[0].textContent, l.children[2].textContent]),
      panels: Array.from(view.querySelectorAll('.qn-stats-panel h3')).map((e) => e.textContent),
      length: text('stats-string-length'),
      average: text('stats-average-depth'),
      complexity: text('stats-complexity'),
    };`);
}

test('the worked example shows every figure', async (h) => {
  await workspaceReady(h);
  assert.equal(await showStats(h, '{"a": [1, "xy", null, true], "b": {}}'), 'shown');
  assert.deepEqual(await figures(h), {
    heading: 'JSON Statistics',
    subheading: 'Detailed analytics about your JSON structure',
    cards: [
      ['Total Keys', '2'], ['Total Values', '7'], ['Max Depth', '2'], ['Arrays', '1'], ['Objects', '2'],
      ['Strings', '1'], ['Numbers', '1'], ['Booleans', '1'], ['Nulls', '1'],
    ],
    types: [['Object', '2'], ['Array', '1'], ['Number', '1'], ['String', '1'], ['Null', '1'], ['Boolean', '1']],
    panels: ['Value Types Distribution', 'Additional Metrics'],
    length: 'Total String Length2 chars',
    average: 'Average Depth0.29',
    complexity: 'Structure ComplexityLow',
  });
});

test('an empty root shows the empty state; a new text gives new figures with separators', async (h) => {
  await workspaceReady(h);
  assert.equal(await showStats(h, '0'), 'empty');
  const empty = await h.driver.executeScript(
    "const e = document.querySelector('[data-testid=stats-empty]'); return [e.textContent, !!e.querySelector('svg')]");
  assert.deepEqual(empty, ['Load JSON data to see statistics', true]);

  const big = JSON.stringify({ items: Array.from({ length: 1200 }, (_, i) => ({ s: '\u{1F600}', n: i })) });
  assert.equal(await showStats(h, big), 'shown');
  const shown = await figures(h);
  assert.deepEqual(shown.cards.slice(0, 3), [['Total Keys', '2,401'], ['Total Values', '3,602'], ['Max Depth', '3']]);
  assert.equal(shown.length, 'Total String Length2,400 chars');
  assert.equal(shown.complexity, 'Structure ComplexityMedium');
});

await run(import.meta.url);
