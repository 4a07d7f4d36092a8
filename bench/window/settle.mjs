// What the page does in the seconds after a view's first visit: the long frames, the
// core calls and the worker messages, first for a while on the Text tab with nothing
// asked, then after a click on the view's tab (QUILLON_BENCH_VISIT, tree by default).
// Times in ms from the click (QUILLON_BENCH_IDLE_MS: how long the Text tab is watched
// first). Looks for work that holds the page after the view is shown.
const PROBE = `
  const p = window.__settle = { t0: performance.now(), events: [], on: true };
  // The wrappers below stay from one probe to the next: they write to the probe of the moment.
  const ev = (what) => { const now = window.__settle; if (now.on) now.events.push(Math.round(performance.now() - now.t0) + ' ' + what); };
  if (!window.__settleFetch) {
    window.__settleFetch = window.fetch;
    window.fetch = function (input, init) {
      const name = decodeURIComponent(String(input.url ?? input).split('/').pop());
      const t = performance.now();
      ev('call ' + name);
      return window.__settleFetch.call(this, input, init).then((r) => {
        ev('answer ' + name + ' (' + Math.round(performance.now() - t) + ' ms)');
        return r;
      });
    };
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (...args) {
      const m = args[0];
      ev('to a worker ' + (m?.method ?? m?.type ?? ''));
      return post.apply(this, args);
    };
  }
  let last = performance.now();
  const tick = (now) => { if (now - last > 50) ev('frame gap ' + Math.round(now - last) + ' ms'); last = now; if (p.on) requestAnimationFrame(tick); };
  requestAnimationFrame(tick);`;

export default async function settle(b) {
  const visit = process.env.QUILLON_BENCH_VISIT ?? 'tree';
  const watch = async (label, ms) => {
    await b.sleep(ms);
    const events = await b.h.driver.executeScript('window.__settle.on = false; return window.__settle.events');
    b.log(`  ${label}: ${events.length ? '' : 'nothing'}`);
    for (const line of events) b.log(`    ${line}`);
  };
  await b.h.driver.executeScript(PROBE);
  const idle = Number(process.env.QUILLON_BENCH_IDLE_MS ?? 8000);
  await watch(`the Text tab, idle for ${idle} ms`, idle);
  await b.h.driver.executeScript(PROBE);
  await b.click(`tab-${visit}`);
  await watch(`the first visit of ${visit}, 15 s`, 15000);
}
