// How a big held text best crosses from the host into the page: one answer of the
// whole text against pieces of a few MB fetched one after another (text_piece),
// each way timed in the page with the longest gap between its frames. Read-only:
// the workspace's own text is left as it is.
const load = () => import('node:fs').then((fs) => fs.readFileSync('/proc/loadavg', 'utf8').split(' ')[0]);

export default async function crossing(b) {
  const { h } = b;
  await b.until(`return window.__quillon.workspace.get().text.length > 0`);
  await h.driver.manage().setTimeouts({ script: 300000 });
  const ways = [['whole', 0], ['pieces of 16 MB', 16], ['pieces of 8 MB', 8], ['pieces of 4 MB', 4], ['pieces of 2 MB', 2]];
  for (const [name, mb] of ways) {
    const r = await h.driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
      const core = window.__quillon.core;
      const gaps = { max: 0, last: performance.now(), on: true };
      const tick = (now) => { gaps.max = Math.max(gaps.max, now - gaps.last); gaps.last = now; if (gaps.on) requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
      (async () => {
        const held = await core.call('file_read', { path: ${JSON.stringify(b.file)}, hold: true });
        const yieldFrame = () => new Promise((r) => setTimeout(r, 0));
        const t0 = performance.now();
        const pieces = [];
        let slowest = 0;
        const max = ${mb} === 0 ? 2 ** 31 : ${mb} * 1048576;
        for (let start = 0; start < held.size; ) {
          const t = performance.now();
          const { result, body } = await core.callBulk('text_piece', { textId: held.textId, start, maxBytes: max });
          slowest = Math.max(slowest, performance.now() - t);
          pieces.push(body);
          start = result.end;
          await yieldFrame();
        }
        const fetched = performance.now() - t0;
        const text = pieces.join('');
        const length = text.length;
        const joined = performance.now() - t0 - fetched;
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
        gaps.on = false;
        core.release({ id: held.textId, length: held.length });
        done({ fetched, joined, slowest, count: pieces.length, gap: gaps.max, ok: length === held.length && length === window.__quillon.workspace.get().text.length });
      })().catch((e) => done({ error: String(e) }));`);
    if (r.error) {
      b.fail(`crossing ${name}: ${r.error}`);
      continue;
    }
    if (!r.ok) b.fail(`crossing ${name}: the text put together differs in length from the workspace's`);
    b.log(`crossing, ${name}: ${Math.round(r.fetched)} ms for ${r.count} answers (slowest ${Math.round(r.slowest)} ms), joined in ${Math.round(r.joined)} ms; ` +
      `longest page stall ${Math.round(r.gap)} ms (load ${await load()})`);
  }
  await h.driver.manage().setTimeouts({ script: 30000 });
}
