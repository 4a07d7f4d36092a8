// The big document as a whole, on the generated document and on the same document
// written on one line, each opened afresh as the launch file: open (first editor line
// and first tree rows, in dual mode), Expand all and the last row, the whole-text
// actions (Beautify, Minify, Fix) and Undo of each, typing at the end and in the
// middle, and the memory of the whole program. Every whole-text result is hashed
// against the core's own answer (quillon-cli call): a difference fails the run.
// QUILLON_BENCH_BIG picks parts after the open: tree, actions, typing (all by default;
// "open" alone runs the open alone).
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, writeFileSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { binary } from '../../tests/e2e/lib/harness.mjs';

const cli = process.env.QUILLON_CLI ?? join(dirname(binary), '..', 'cli', 'quillon-cli');

// FNV-1a over UTF-16 code units, the same here and in the page.
function hash(text) {
  let h = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) {
    h ^= text.charCodeAt(i);
    h = Math.imul(h, 0x01000193);
  }
  return (h >>> 0).toString(16);
}
const PAGE_HASH = `function hash(text) {
    let h = 0x811c9dc5;
    for (let i = 0; i < text.length; i++) { h ^= text.charCodeAt(i); h = Math.imul(h, 0x01000193); }
    return (h >>> 0).toString(16);
  }`;
const EDITOR = "document.querySelector('[data-testid=code-editor] .qn-code-editor-host')?.quillonEditor";

/** The core's answer to `call` for the text in `file` (the command line adds one line break). */
function coreAnswer(call, file) {
  const out = execFileSync(cli, ['call', call, '{}'], { input: readFileSync(file), maxBuffer: 1 << 30, encoding: 'utf8' });
  return out.endsWith('\n') ? out.slice(0, -1) : out;
}

function rss(pid) {
  try {
    const m = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
    return m ? Number(m[1]) * 1024 : 0;
  } catch {
    return 0;
  }
}

/** The program's processes under the driver: the host and the WebKit processes it started. */
function programProcesses(root) {
  const children = new Map();
  const names = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const close = stat.lastIndexOf(')');
      const name = stat.slice(stat.indexOf('(') + 1, close);
      const parent = Number(stat.slice(close + 2).split(' ')[1]);
      names.set(Number(entry), name);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {}
  }
  const found = [];
  const walk = (pid) => {
    for (const child of children.get(pid) ?? []) {
      found.push({ pid: child, name: names.get(child) });
      walk(child);
    }
  };
  walk(root);
  return found;
}

// QUILLON_BENCH_BIG=open: only the open of each document.
const parts = (process.env.QUILLON_BENCH_BIG ?? 'tree,actions,typing').split(',').map((p) => p.trim());
const mb = (bytes) => `${(bytes / 1e6).toFixed(0)} MB`;
const load = () => readFileSync('/proc/loadavg', 'utf8').split(' ')[0];

async function variant(b, label, file) {
  const { h } = b;
  const size = statSync(file).size;
  const original = readFileSync(file, 'utf8');
  const log = (line) => b.log(`[${label}] ${line} (load ${load()})`);
  const pageHash = async (what) => h.driver.executeScript(`${PAGE_HASH}
    const editor = ${EDITOR};
    const shown = editor.getModel().getValue();
    const held = window.__quillon.workspace.get().text;
    return { editor: hash(shown), store: hash(held), editorLength: shown.length, storeLength: held.length };`);
  const check = async (what, expected) => {
    const got = await pageHash();
    const want = hash(expected);
    if (got.editor !== want || got.store !== want) {
      b.fail(`${label}: ${what} differs from the core's text (editor ${got.editor}/${got.editorLength}, workspace ${got.store}/${got.storeLength}, core ${want}/${expected.length})`);
      return false;
    }
    return true;
  };
  const editorLengthIs = (length) => `const e = ${EDITOR}; return !!e && !!e.getModel() && e.getModel().getValueLength() === ${length}
    && window.__quillon.workspace.get().text.length === ${length}`;

  // Open, in dual mode: the editor and the tree side by side.
  await h.quit();
  await h.launch([file]);
  await h.driver.executeScript(`window.__open = { first: 0, line: 0, rows: 0, gap: 0, last: 0, settled: 0, whole: 0, on: true };
    const o = window.__open;
    const tick = (now) => {
      if (o.first === 0) o.first = now; else o.gap = Math.max(o.gap, now - o.last);
      o.last = now;
      if (!o.line && document.querySelector('[data-testid=code-editor] .view-line')?.textContent.trim()) o.line = now;
      if (!o.rows && document.querySelector('[data-testid=dual-view-pane] [data-testid=tree-row]:not(.pending)')) o.rows = now;
      if (!o.whole && ${EDITOR}?.getModel()?.getValueLength() === ${original.length}) o.whole = now;
      if (!o.settled && o.line && o.rows && o.whole && window.__quillon.workspace.get().text.length === ${original.length}) o.settled = now;
      if (o.on) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);`);
  await b.until('const o = window.__open; return o.settled > 0 && performance.now() - o.settled > 1000');
  const open = await h.driver.executeScript('window.__open.on = false; return window.__open');
  log(`open ${mb(size)}: first editor line ${Math.round(open.line)} ms, first tree rows ${Math.round(open.rows)} ms after the page began; ` +
    `the whole text in the editor at ${Math.round(open.whole)} ms, all settled at ${Math.round(open.settled)} ms; longest stall ${Math.round(open.gap)} ms after the first frame (aim <= 2,000 ms, stall <= 100)`);
  await h.driver.executeScript("localStorage.setItem('json-viewer-dual-mode', 'false'); window.dispatchEvent(new Event('quillon-editor-prefs'))");

  // Expand all and the last row, then the memory with the tree expanded.
  // Normal mode: the larger limits make the most rows.
  if (parts.includes('tree')) {
    if (await h.driver.executeScript('return window.__quillon.workspace.get().performanceMode')) await b.click('action-performance');
    await b.click('tab-tree');
    await b.until("return document.querySelector('[data-testid=tree-view]')?.dataset.treeStatus === 'open'");
    const rowsBefore = await h.driver.executeScript("return Number(document.querySelector('[data-testid=tree-rows]').dataset.rowCount)");
    const expand = await b.measured(() => b.click('tree-expand-all'),
      `return Number(document.querySelector('[data-testid=tree-rows]').dataset.rowCount) > ${rowsBefore}`);
    const rowCount = await h.driver.executeScript("return Number(document.querySelector('[data-testid=tree-rows]').dataset.rowCount)");
    const end = await b.measured(
      () => h.driver.executeScript("const l = document.querySelector('[data-testid=tree-rows]'); l.scrollTop = l.scrollHeight"),
      `return !!document.querySelector('[data-testid=tree-row][data-index="${rowCount - 1}"]')`);
    log(`Expand all: ${expand.ms} ms to ${rowCount} rows, stall ${expand.gap} ms; to the last row: ${end.ms} ms, stall ${end.gap} ms (aim <= 100 stall)`);
    const processes = programProcesses(h.driverProc.pid).map((p) => ({ ...p, rss: rss(p.pid) }));
    const of = (name) => processes.filter((p) => p.name.startsWith(name)).reduce((sum, p) => sum + p.rss, 0);
    const host = of('quillon');
    const web = of('WebKitWebProces');
    const network = of('WebKitNetworkPr');
    log(`memory with the tree expanded: host ${mb(host)} + web ${mb(web)} = ${mb(host + web)}, ${((host + web) / size).toFixed(1)}x the file ` +
      `(network process ${mb(network)} more) (aim <= 6x)`);
  }

  // The whole-text actions, each undone again.
  if (parts.includes('actions')) {
    await b.click('tab-text');
    await b.until(`return !!${EDITOR}`);
    const action = async (name, testId, expected, before) => {
      // The one-line text is already minified: Minify leaves it, and there is nothing to undo.
      if (expected === before) {
        await b.click(testId);
        await b.sleep(3000);
        log(`${name}: no change (the text is already its result)`);
        return check(name, expected);
      }
      const r = await b.measured(() => b.click(testId), editorLengthIs(expected.length));
      log(`${name}: ${r.ms} ms; longest stall ${r.gap} ms (aim <= 1,500 ms, stall <= 100)`);
      await check(name, expected);
      const undo = await b.measured(() => h.driver.executeScript(`const e = ${EDITOR}; e.focus(); e.trigger('keyboard', 'undo', null)`), editorLengthIs(before.length), 60000)
        .catch(() => null);
      if (!undo) {
        b.fail(`${label}: Undo of ${name} did not bring the text back`);
        return false;
      }
      log(`Undo of ${name}: ${undo.ms} ms; longest stall ${undo.gap} ms (aim <= 1,500 ms, stall <= 100)`);
      return check(`Undo of ${name}`, before);
    };
    const pretty = coreAnswer('beautify_text', file);
    const compact = coreAnswer('minify_text', file);
    let ok = await action('Beautify', 'action-beautify', pretty, original);
    if (ok) ok = await action('Minify', 'action-minify', compact, original);
    if (ok) {
      // Fix needs a damaged text: one comma before the closing bracket.
      const cut = original.lastIndexOf(']');
      const damaged = `${original.slice(0, cut)},${original.slice(cut)}`;
      writeFileSync(`${file}.damaged`, damaged);
      const repaired = coreAnswer('repair_json', `${file}.damaged`);
      await h.driver.executeScript(`const e = ${EDITOR}; const p = e.getModel().getPositionAt(${cut});
        e.executeEdits('bench', [{ range: { startLineNumber: p.lineNumber, startColumn: p.column, endLineNumber: p.lineNumber, endColumn: p.column }, text: ',' }]);`);
      await b.until(editorLengthIs(damaged.length));
      // Undo of Fix leaves the damaged text, which no view can parse: Redo brings the fix back.
      if (await action('Fix', 'action-fix', repaired, damaged)) {
        await h.driver.executeScript(`const e = ${EDITOR}; e.focus(); e.trigger('keyboard', 'redo', null)`);
        await b.until(editorLengthIs(repaired.length), 60000);
      }
    }
  }

  // Typing: each key's handling and its frame, at the end and in the middle. A view
  // opened first parses the text, so the host holds it to replay the keys on.
  if (!parts.includes('typing')) return;
  await b.click('tab-tree');
  await b.until("return document.querySelector('[data-testid=tree-view]')?.dataset.treeStatus === 'open' && !!window.__quillon.workspace.get().textVersion");
  await b.click('tab-text');
  await b.until(`return !!${EDITOR}`);
  await h.driver.manage().setTimeouts({ script: 300000 });
  for (const [where, at] of [['end', original.length], ['middle', Math.floor(original.length / 2)]]) {
    const times = await h.driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
      const e = ${EDITOR}; const p = e.getModel().getPositionAt(${at});
      e.setPosition(p); e.focus();
      const frame = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      (async () => {
        const times = [];
        for (let i = 0; i < 10; i++) {
          const t = performance.now();
          e.trigger('keyboard', 'type', { text: i % 2 ? ' ' : '0' });
          await frame();
          times.push(performance.now() - t);
        }
        done(times);
      })();`);
    const sorted = [...times].sort((x, y) => x - y);
    const inStep = await b.measured(() => Promise.resolve(),
      `const s = window.__quillon.workspace.get(); const e = ${EDITOR};
       return !!s.textVersion && s.textVersion.length === e.getModel().getValueLength() && s.text.length === e.getModel().getValueLength()`, 60000)
      .catch(() => null);
    log(`typing at the ${where}: 10 keys drawn in median ${sorted[5].toFixed(0)} ms, slowest ${sorted[9].toFixed(0)} ms (aim <= 50); ` +
      (inStep ? `the host's copy in step ${inStep.ms} ms after the last key` : "the host's copy NOT in step after 60 s"));
  }
  await h.driver.manage().setTimeouts({ script: 30000 });
}

export default async function bigDocument(b) {
  const { h } = b;
  // Dual mode for the open step, kept in this HOME's preferences across the launches.
  await h.driver.executeScript("localStorage.setItem('json-viewer-dual-mode', 'true')");
  await variant(b, 'generated', b.file);
  const oneLine = `${b.file}.line.json`;
  writeFileSync(oneLine, coreAnswer('minify_text', b.file));
  await h.driver.executeScript("localStorage.setItem('json-viewer-dual-mode', 'true')");
  await variant(b, 'one line', oneLine);

  // The peer: node holding JSON.parse of the same text.
  const peer = execFileSync(process.execPath, ['-e',
    `const t = require('fs').readFileSync(${JSON.stringify(b.file)}, 'utf8'); const v = JSON.parse(t);
     console.log(process.resourceUsage().maxRSS * 1024, typeof v)`], { encoding: 'utf8', maxBuffer: 1 << 20 });
  const peak = Number(peer.split(' ')[0]);
  b.log(`peer: node holding JSON.parse of the generated text peaked at ${mb(peak)}, ${(peak / statSync(b.file).size).toFixed(1)}x the file (load ${load()})`);
}
