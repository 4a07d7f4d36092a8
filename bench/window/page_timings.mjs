// Where a page stall goes: with QUILLON_BENCH_TIMINGS=1 a step can record, in the page,
// every frame gap over 50 ms and the calls that ran long inside it (the editor model's
// whole-text calls, the editor's model swaps, the body encoding of a core call, text
// decoding, JSON parsing, and the screens' own performance measures), and print them
// relative to the action's start. Without the variable nothing is installed.
export const timingsWanted = process.env.QUILLON_BENCH_TIMINGS === '1';

// Installed once per page; `editorHosts` are CSS selectors of editor hosts (the element
// that carries `quillonEditor` under WebDriver).
const install = (editorHosts) => `
  const t = window.__timings ??= { calls: [], gaps: [], on: false, wrapped: new WeakSet() };
  const record = (name, start) => {
    const d = performance.now() - start;
    if (t.on && d >= 8) t.calls.push([name, start, d]);
  };
  const wrap = (owner, key, name) => {
    const f = owner && owner[key];
    if (typeof f !== 'function' || t.wrapped.has(f)) return;
    const w = function (...args) {
      const s = performance.now();
      try { return f.apply(this, args); } finally {
        const label = typeof name === 'function' ? name(args) : name;
        // Where a long one came from (the page's own script names, minified or not).
        const where = performance.now() - s > 100 && /^JSON|^Text/.test(label) ? ' from ' + String(new Error().stack).split('\\n').slice(1, 6).join(' < ') : '';
        record(label + where, s);
      }
    };
    t.wrapped.add(w);
    owner[key] = w;
  };
  if (!t.installed) {
    t.installed = true;
    const fetch0 = window.fetch;
    window.fetch = function (url, init) {
      const s = performance.now();
      const name = 'fetch ' + decodeURIComponent(String(url).split('?')[0]);
      let p;
      try { p = fetch0.call(this, url, init); } finally { record(name, s); }
      // The whole call, answer included, is listed apart from the gaps.
      const done = () => t.on && t.calls.push(['(async) ' + name, s, performance.now() - s]);
      p.then(done, done);
      return p;
    };
    wrap(TextDecoder.prototype, 'decode', 'TextDecoder.decode');
    wrap(JSON, 'parse', 'JSON.parse');
    wrap(JSON, 'stringify', 'JSON.stringify');
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (t.on && e.duration >= 8) t.calls.push(['measure ' + e.name, e.startTime, e.duration]);
    }).observe({ entryTypes: ['measure'] });
    const tick = (now) => {
      if (t.on && t.last !== undefined && now - t.last > 50) t.gaps.push([t.last, now - t.last]);
      t.last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }
  for (const selector of ${JSON.stringify(editorHosts)}) {
    const editor = document.querySelector(selector)?.quillonEditor;
    if (!editor) continue;
    const model = editor.getModel();
    const proto = model && Object.getPrototypeOf(model);
    for (const key of ['getValue', 'setValue', 'getValueLength', 'applyEdits', 'pushEditOperations', 'getLinesContent', 'getLineContent', 'getValueInRange', 'findMatches'])
      wrap(proto, key, 'model.' + key);
    for (const key of ['setModel', 'executeEdits', 'setValue', 'deltaDecorations', 'createDecorationsCollection'])
      wrap(editor, key, 'editor.' + key);
  }`;

/** Starts recording (wrapping what the editors in `editorHosts` now hold). */
export async function startTimings(h, editorHosts) {
  if (!timingsWanted) return;
  await h.driver.executeScript(`${install(editorHosts)}
    t.calls = []; t.gaps = []; t.t0 = performance.now(); t.on = true;`);
}

/** Stops recording and prints the gaps with the long calls inside them, and the other long calls. */
export async function printTimings(h, label, log) {
  if (!timingsWanted) return;
  const { calls, gaps, t0 } = await h.driver.executeScript(`const t = window.__timings; t.on = false;
    return { calls: t.calls, gaps: t.gaps, t0: t.t0 };`);
  const at = (ms) => Math.round(ms - t0);
  const lines = [`timings: ${label}`];
  const inside = new Set();
  for (const [start, length] of gaps) {
    const end = start + length;
    const within = calls.filter(([, s, d]) => s >= start - 1 && s + d <= end + 1);
    within.forEach((c) => inside.add(c));
    const listed = within.map(([n, s, d]) => `${n} ${Math.round(d)} ms @${at(s)}`).join('; ');
    lines.push(`  gap ${Math.round(length)} ms @${at(start)}..${at(end)}${listed ? `: ${listed}` : ''}`);
  }
  const outside = calls.filter((c) => !inside.has(c));
  if (outside.length) lines.push(`  long calls outside gaps: ${outside.map(([n, s, d]) => `${n} ${Math.round(d)} ms @${at(s)}`).join('; ')}`);
  log(lines.join('\n'));
}
