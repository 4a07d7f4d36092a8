// The query panel in the real window: jq and JSONPath answers as exact numbered lines,
// jq's first error line in the error bar, and a quick filter chip applied.
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test, run } from './lib/harness.mjs';
import { clipboardText } from './tool_support.mjs';
import { click, setText, waitFor, workspaceReady } from './workspace_support.mjs';

process.env.LANG = 'en_US.UTF-8';

const PEOPLE = '[{"id": 1, "name": "Ada", "role": "admin", "active": true}, {"id": 2, "name": "Bob", "role": "admin", "active": false}]';

async function openQuery(h, json) {
  await workspaceReady(h);
  await click(h, 'tab-text');
  await setText(h, json);
  await click(h, 'tab-jq');
  await waitFor(h, "const p = document.querySelector('[data-testid=query-panel]'); return p && p.dataset.ready === 'true'", 20000);
}

// The field is set as typing would set it (React reads the native value setter).
function typeExpression(h, value) {
  return h.driver.executeScript(`const input = document.querySelector('[data-testid=query-input]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, arguments[0]);
    input.dispatchEvent(new Event('input', { bubbles: true }));`, value);
}

/** The numbered lines once they equal `expected`; on timeout, what the panel showed instead. */
async function linesBecome(h, expected) {
  const script = `const rows = Array.from(document.querySelectorAll('[data-testid=query-line]'));
    const lines = rows.map((r) => [r.children[0].textContent, r.children[1].textContent]);
    const text = (id) => document.querySelector('[data-testid=' + id + ']')?.textContent ?? null;
    return { match: JSON.stringify(lines) === arguments[0], lines, input: document.querySelector('[data-testid=query-input]')?.value,
      status: text('query-status-left'), error: text('query-error') };`;
  let seen;
  await h.driver.wait(async () => (seen = await h.driver.executeScript(script, JSON.stringify(expected))).match, 15000)
    .catch((e) => { throw new Error(`${e.message}\n  expected: ${JSON.stringify(expected)}\n  panel: ${JSON.stringify(seen)}`); });
  return seen.lines;
}

/** The jq worker processes started by this test's window, busiest first. */
function jqWorkers(h) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmdline = readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0');
      children.set(Number(entry), { parent: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]), cmdline });
    } catch {}
  }
  const mine = (pid) => {
    for (let p = pid; p > 1; p = children.get(p)?.parent ?? 0) if (p === h.driverProc.pid) return true;
    return false;
  };
  return [...children.entries()]
    .filter(([pid, c]) => c.cmdline.includes('--jq-worker') && mine(pid))
    .map(([pid, c]) => ({ pid, cpu: c.cpu }))
    .sort((a, b) => b.cpu - a.cpu);
}

const numbered = (lines) => lines.map((line, i) => [String(i + 1), line === '' ? ' ' : line]);

test('opening the tab runs the identity; a jq filter answers its exact lines', async (h) => {
  await openQuery(h, '{"name": "Ada", "tags": ["x", "y"]}');
  await linesBecome(h, numbered(['{', '  "name": "Ada",', '  "tags": [', '    "x",', '    "y"', '  ]', '}']));
  assert.equal(await waitFor(h, "return document.querySelector('[data-testid=query-status-left]').textContent === '7 lines' && '7 lines'"), '7 lines');

  await typeExpression(h, '.name');
  await linesBecome(h, numbered(['Ada']));
  await waitFor(h, "return document.querySelector('[data-testid=query-status-left]').textContent === '1 line'");

  await typeExpression(h, '.tags[]');
  await linesBecome(h, numbered(['[', '  "x",', '  "y"', ']']));
});

test('an endless filter is overtaken by the next one, and Copy puts the output on the clipboard', async (h) => {
  await openQuery(h, '{"n": 41}');
  await linesBecome(h, numbered(['{', '  "n": 41', '}']));
  await typeExpression(h, 'def f: f; f');
  await waitFor(h, "return document.querySelector('[data-testid=query-status-left]').textContent === 'Processing...'");
  await typeExpression(h, '.n + 1');
  await linesBecome(h, numbered(['42']));
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=query-error]')"), null);

  await click(h, 'query-copy');
  let copied;
  await h.driver.wait(async () => (copied = await clipboardText(h)) === '42', 5000).catch(() => {});
  assert.equal(copied, '42');
});

// No filter is known to crash jq 1.8.2 (the former libjq crashers all answer), so the
// fault is made from outside: the worker running an endless filter gets SIGSEGV.
test('a worker that dies is answered with the reason, and the next query works', async (h) => {
  await openQuery(h, '{"n": 41}');
  await linesBecome(h, numbered(['{', '  "n": 41', '}']));
  await typeExpression(h, 'def f: f; f');
  await waitFor(h, "return document.querySelector('[data-testid=query-status-left]').textContent === 'Processing...'");
  // The busy worker is the one that keeps using processor time (the other waits on standby).
  let busy;
  await h.driver.wait(async () => {
    const [first, second] = jqWorkers(h);
    busy = first && second && first.cpu >= second.cpu + 20 ? first.pid : undefined;
    return busy !== undefined;
  }, 20000);
  process.kill(busy, 'SIGSEGV');
  const error = await waitFor(h, "const e = document.querySelector('[data-testid=query-error] pre'); return e && e.textContent");
  assert.equal(error, 'The jq engine stopped unexpectedly (Segmentation fault)');
  assert.equal(await h.driver.executeScript("return document.querySelectorAll('[data-testid=query-line]').length"), 0);

  await typeExpression(h, '.n + 1');
  await linesBecome(h, numbered(['42']));
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=query-error]')"), null);
});

test('jq 1.7 and 1.8 built-ins and syntax answer in the panel, and long numbers keep their digits', async (h) => {
  await openQuery(h, '{"a": {"b": 1, "c": 2}, "n": -5, "s": "  hi  ", "id": 12345678901234567890}');
  await waitFor(h, "return document.querySelectorAll('[data-testid=query-line]').length > 0", 15000);
  for (const [filter, lines] of [
    ['pick(.a.b)', ['{', '  "a": {', '    "b": 1', '  }', '}']],
    ['.n | abs', ['5']],
    ['.s | trim', ['hi']],
    ['"xabcx" | trimstr("x")', ['abc']],
    ['if .n < 0 then "neg" end', ['neg']],
    ['.a.["c"]', ['2']],
    ['[limit(0; 1, 2)]', ['[]']],
    ['have_decnum', ['true']],
    ['.id', ['12345678901234567890']],
  ]) {
    await typeExpression(h, filter);
    await linesBecome(h, numbered(lines));
  }
});

test('a compile error shows one line in the error bar and clears the output', async (h) => {
  await openQuery(h, '[1, 2]');
  await linesBecome(h, numbered(['[', '  1,', '  2', ']']));
  await typeExpression(h, '.[] | select(');
  const error = await waitFor(h, "const e = document.querySelector('[data-testid=query-error] pre'); return e && e.textContent");
  assert.match(error, /^jq: error/);
  assert.ok(!error.includes('\n'), error);
  assert.equal(await h.driver.executeScript("return document.querySelectorAll('[data-testid=query-line]').length"), 0);
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=query-status-left]').textContent"), 'Error');
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=query-input]').classList.contains('qn-invalid')"), true);
});

test('JSONPath mode starts from $ and answers its matches as an array', async (h) => {
  await openQuery(h, PEOPLE);
  await click(h, 'query-mode-jsonpath');
  assert.equal(await waitFor(h, "const i = document.querySelector('[data-testid=query-input]'); return i.value === '$' && i.placeholder"),
    '$.items[?(@.name=="value")]');
  await typeExpression(h, '$..name');
  await linesBecome(h, numbered(['[', '  "Ada",', '  "Bob"', ']']));
  await typeExpression(h, '$..nothing');
  await linesBecome(h, numbered(['[]']));

  // The builder: a field of the first record, greater_than with no value compares with 0.
  await waitFor(h, "return document.querySelectorAll('[data-testid=query-builder-field] option').length === 5");
  await h.driver.executeScript(`const choose = (id, value) => {
      const select = document.querySelector('[data-testid=' + id + ']');
      Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(select, value);
      select.dispatchEvent(new Event('change', { bubbles: true }));
    };
    choose('query-builder-field', 'id');
    choose('query-builder-operator', 'gt');`);
  await click(h, 'query-build');
  assert.equal(await waitFor(h, "const v = document.querySelector('[data-testid=query-input]').value; return v !== '$..nothing' && v"), '$[?(@.id>0)]');
  const lines = await waitFor(h, "const n = document.querySelectorAll('[data-testid=query-line]').length; return n > 1 && n");
  assert.equal(lines, 14);
});

test('a quick filter chip puts its filter in the field, runs it and is highlighted', async (h) => {
  await openQuery(h, PEOPLE);
  const labels = await waitFor(h, `const chips = Array.from(document.querySelectorAll('[data-testid=query-chip]'));
    return chips.length > 0 && chips.map((c) => c.textContent);`);
  assert.deepEqual(labels, ['Identity', 'Length', 'First', 'Last', 'All name', 'All role', 'Sort by id', 'Group by name',
    'Unique name', 'Where active', 'Min by id', 'Max by id', 'Pick fields']);
  const tip = await h.driver.executeScript("return document.querySelector('[data-testid=query-chip][data-value=\"length\"]').title");
  assert.equal(tip, 'Count items or keys');
  await h.driver.executeScript("document.querySelector('[data-testid=query-chip][data-value=\"[.[] | .name]\"]').click()");
  await linesBecome(h, numbered(['[', '  "Ada",', '  "Bob"', ']']));
  const chip = await h.driver.executeScript(`return [document.querySelector('[data-testid=query-input]').value,
    Array.from(document.querySelectorAll('[data-testid=query-chip].qn-active')).map((c) => c.textContent)]`);
  assert.deepEqual(chip, ['[.[] | .name]', ['All name']]);
});

test('Syntax Help shows the reference of the current mode and closes', async (h) => {
  await openQuery(h, '[1]');
  await click(h, 'query-syntax-toggle');
  const jq = await waitFor(h, `const d = document.querySelector('[data-testid=query-syntax]');
    return d && [d.querySelector('h2').textContent, d.querySelectorAll('[data-testid=query-ref-row]').length,
      d.querySelector('[data-testid=query-ref-tip]').textContent, d.querySelector('[data-testid=query-syntax-link]').textContent];`);
  assert.deepEqual(jq, ['JQ Filter Syntax Reference', 36,
    '!Use == to compare values. Single = will assign/overwrite the value instead.', 'Full jq Manual \u2192']);
  await click(h, 'query-syntax-done');
  await waitFor(h, "return !document.querySelector('[data-testid=query-syntax]')");

  await click(h, 'query-mode-jsonpath');
  await click(h, 'query-syntax-toggle');
  const path = await waitFor(h, `const d = document.querySelector('[data-testid=query-syntax]');
    return d && [d.querySelector('h2').textContent, d.querySelectorAll('[data-testid=query-ref-row]').length];`);
  assert.deepEqual(path, ['JSONPath Syntax Reference', 7]);
  await click(h, 'query-syntax-close');
  await waitFor(h, "return !document.querySelector('[data-testid=query-syntax]')");
});

// A document whose identity output is over 1 MB: the host holds it and the panel
// fetches the lines it draws.
const RECORDS = Array.from({ length: 30000 }, (_, id) => ({ id, name: `item ${id}` }));
const BIG_OUTPUT = JSON.stringify(RECORDS, null, 2);

/** The drawn rows as [number, text], once each equals the output's line of that number. */
async function rowsMatch(h, expectedLines, near) {
  return waitFor(h, `const rows = Array.from(document.querySelectorAll('[data-testid=query-line]'));
    const lines = arguments[0];
    const drawn = rows.map((r) => [Number(r.children[0].textContent), r.children[1].textContent]);
    const ok = drawn.length > 10 && drawn.some(([n]) => Math.abs(n - arguments[1]) < 5) &&
      drawn.every(([n, text]) => text === (lines[n - 1] === '' ? ' ' : lines[n - 1]));
    return ok && drawn;`, 20000, expectedLines, near);
}

test('a big output is drawn by windows as it scrolls, and Copy puts all of it on the clipboard', async (h) => {
  assert.ok(BIG_OUTPUT.length > 1 << 20);
  const expected = BIG_OUTPUT.split('\n');
  await openQuery(h, JSON.stringify(RECORDS));
  await waitFor(h, `return document.querySelector('[data-testid=query-status-left]').textContent === arguments[0]`, 20000,
    `${expected.length} lines`);
  await rowsMatch(h, expected, 1);

  for (const line of [40001, expected.length]) {
    await h.driver.executeScript(`const box = document.querySelector('[data-testid=query-output]');
      box.scrollTop = (arguments[0] - 1) * 20; box.dispatchEvent(new Event('scroll'));`, line);
    await rowsMatch(h, expected, line);
  }

  await click(h, 'query-copy');
  let copied;
  await h.driver.wait(async () => (copied = await clipboardText(h)).length === BIG_OUTPUT.length, 15000).catch(() => {});
  assert.equal(copied.length, BIG_OUTPUT.length);
  assert.ok(copied === BIG_OUTPUT, 'the clipboard holds the whole output');
});

test('quick typing runs one evaluation, and the latest answer wins', async (h) => {
  await openQuery(h, '{"a": [7, 8]}');
  await linesBecome(h, numbered(['{', '  "a": [', '    7,', '    8', '  ]', '}']));
  await h.driver.executeScript(`window.__jqRuns = 0;
    const send = window.fetch;
    window.fetch = (input, init) => {
      if (String(input).includes('jq_run')) window.__jqRuns++;
      return send(input, init);
    };
    const input = document.querySelector('[data-testid=query-input]');
    const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    for (const value of ['.a', '.a[', '.a[1]']) {
      set.call(input, value);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    }`);
  await linesBecome(h, numbered(['8']));
  assert.equal(await h.driver.executeScript('return window.__jqRuns'), 1);
});

// WebKit's text field holds at most 524,288 characters: a longer filter is cut there.
test('bad input: an allocation without bound is overtaken; a big filter answers, a megabyte one is an error', async (h) => {
  await openQuery(h, '{"n": 1}');
  await linesBecome(h, numbered(['{', '  "n": 1', '}']));
  await typeExpression(h, '[range(1e9)]');
  await waitFor(h, "return document.querySelector('[data-testid=query-status-left]').textContent === 'Processing...'");
  await typeExpression(h, '"' + 'x'.repeat(500000) + '" | length');
  await linesBecome(h, numbered(['500000']));
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=query-error]')"), null);

  await typeExpression(h, '"' + 'x'.repeat(1000000) + '" | length');
  const error = await waitFor(h, "const e = document.querySelector('[data-testid=query-error] pre'); return e && e.textContent");
  assert.match(error, /^jq: error: syntax error/);
  await typeExpression(h, '.n');
  await linesBecome(h, numbered(['1']));
});

test('the syntax reference link is handed to the desktop; an address off the list is refused', async (h) => {
  await openQuery(h, '[1]');
  await click(h, 'query-syntax-toggle');
  await click(h, 'query-syntax-link');
  let opened;
  await h.driver.wait(() => existsSync(openedLog(h)) && (opened = readFileSync(openedLog(h), 'utf8')).includes('\n'), 15000)
    .catch(() => {});
  assert.equal(opened, 'https://jqlang.org/manual/\n');
  for (const url of ['https://jqlang.org/manual/x', 'https://jqlang.org/manual', 'https://goessner.net/articles/JsonPath/?q']) {
    assert.deepEqual(await h.invoke('open_external_url', { url }), { ok: false, error: 'That download link is not allowed.' }, url);
  }
});

// The desktop's browser for this test's HOME: a script that writes down each address.
const openedLog = (h) => join(h.files, 'opened.txt');
function fakeBrowser(h) {
  const script = h.file('browser.sh', `#!/bin/sh\nprintf '%s\\n' "$1" >> '${openedLog(h)}'\n`);
  chmodSync(script, 0o755);
  const apps = join(h.home, '.local/share/applications');
  mkdirSync(apps, { recursive: true });
  writeFileSync(join(apps, 'e2e-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=E2E Browser\nExec=${script} %u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;\n`);
  writeFileSync(join(h.home, '.config/mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/https=e2e-browser.desktop\nx-scheme-handler/http=e2e-browser.desktop\n');
  return [];
}

await run(import.meta.url, { launchArgs: fakeBrowser });
