// A timed breakdown of one action inside the page (QUILLON_BENCH_TRACE=1): when the
// click was handled, each core call's start and answer, each long frame, and when the
// page showed the result. Times in ms from the moment the probe was set.
export const TRACE = process.env.QUILLON_BENCH_TRACE === '1';

const PROBE = `
  const p = window.__trace = { t0: performance.now(), events: [], on: true };
  const at = () => Math.round(performance.now() - p.t0);
  const ev = (what) => p.events.push(at() + ' ' + what);
  document.addEventListener('click', (e) => ev('click handled, dispatched at ' + Math.round(e.timeStamp - p.t0)), { capture: true, once: true });
  if (!window.__traceFetch) {
    window.__traceFetch = window.fetch;
    window.fetch = function (input, init) {
      const name = decodeURIComponent(String(input.url ?? input).split('/').pop());
      const trace = window.__trace;
      const t = performance.now();
      if (trace?.on) trace.events.push(Math.round(t - trace.t0) + ' call ' + name);
      return window.__traceFetch.call(this, input, init).then((r) => {
        const now = window.__trace;
        if (now?.on) now.events.push(Math.round(performance.now() - now.t0) + ' answer ' + name + ' (' + Math.round(performance.now() - t) + ' ms)');
        return r;
      });
    };
  }
  let last = performance.now();
  const tick = (now) => { if (now - last > 50) ev('frame gap ' + Math.round(now - last) + ' ms ending'); last = now; if (p.on) requestAnimationFrame(tick); };
  requestAnimationFrame(tick);`;

export async function traced(b, label, run) {
  if (!TRACE) return run();
  await b.h.driver.executeScript(PROBE);
  const result = await run();
  const events = await b.h.driver.executeScript('window.__trace.on = false; return window.__trace.events');
  b.log(`  trace of ${label}:`);
  // Calls that answer within 5 ms of each other are many small ones: kept short.
  for (const line of events.slice(0, 200)) b.log(`    ${line}`);
  if (events.length > 200) b.log(`    … ${events.length - 200} more`);
  return result;
}
