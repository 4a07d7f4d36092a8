// What every window bench step shares: the page's frame-gap monitor, waiting for
// a condition in the page, and measuring an action until the page shows it done.
import { By } from '../../tests/e2e/lib/harness.mjs';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Records the longest gap between animation frames: while the page's main thread
// is busy nothing is drawn and no key is handled.
const MONITOR = `
  window.__gaps = { max: 0, last: performance.now(), on: true };
  const tick = (now) => {
    const g = window.__gaps;
    g.max = Math.max(g.max, now - g.last);
    g.last = now;
    if (g.on) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);`;

export function benchContext(h, extra = {}) {
  const ctx = {
    h,
    By,
    sleep,
    failed: false,
    log: (line) => console.log(line),
    // A step whose result differs from the core's marks the run failed; the
    // script then exits non-zero after the remaining steps.
    fail: (line) => { ctx.failed = true; console.log(`FAILED: ${line}`); },
    async until(script, timeout = 300000) {
      const t0 = Date.now();
      for (;;) {
        if (await h.driver.executeScript(script)) return;
        if (Date.now() - t0 > timeout) throw new Error(`timed out: ${script}`);
        await sleep(20);
      }
    },
    async measured(action, doneScript, timeout) {
      await h.driver.executeScript(MONITOR);
      await sleep(200);
      const t0 = Date.now();
      await action();
      await ctx.until(doneScript, timeout);
      const ms = Date.now() - t0;
      const gap = await h.driver.executeScript('window.__gaps.on = false; return window.__gaps.max');
      return { ms, gap: Math.round(gap) };
    },
    // Runs a page script that moves something once per frame for 60 frames and
    // sets window.__moved when done; prints the frame rate and the longest stall.
    async frames(name, script, aim = 'aim 60 frames a second') {
      const r = await ctx.measured(() => h.driver.executeScript(script), 'return window.__moved === true');
      ctx.log(`${name}: 60 frames in ${r.ms} ms (${(60000 / r.ms).toFixed(0)} frames a second); longest page stall ${r.gap} ms (${aim})`);
      return r;
    },
    click: async (testId) => (await h.driver.findElement(By.css(`[data-testid="${testId}"]`))).click(),
    ...extra,
  };
  return ctx;
}
