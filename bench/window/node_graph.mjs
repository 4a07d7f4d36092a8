// The Node tab: the capped diagram laid out, drawn (its cards come in over a few
// frames) and fitted, then a card dragged and the canvas zoomed, frame by frame.
export default async function nodeGraph(b) {
  const { h } = b;
  // The click's time in the page, and every long frame gap after it, to set beside the view's marks.
  await h.driver.executeScript(`window.__nodeClick = 0; window.__nodeGaps = [];
    document.addEventListener('click', () => { window.__nodeClick = performance.now(); }, { capture: true, once: true });
    let prev = performance.now();
    const tick = (now) => { if (now - prev > 80) window.__nodeGaps.push([Math.round(prev - window.__nodeClick), Math.round(now - prev)]);
      prev = now; if (!window.__nodeDone) requestAnimationFrame(tick); };
    window.__nodeDone = false; requestAnimationFrame(tick);`);
  const node = await b.measured(
    () => b.click('tab-node'),
    `const v = document.querySelector('[data-testid=node-graph-view]');
     const port = document.querySelector('.react-flow__viewport');
     return !!v && v.dataset.graphStatus === 'open' && v.dataset.graphDrawn === 'true' && Number(v.dataset.cardCount) > 0 &&
       document.querySelectorAll('[data-testid=graph-card]').length === Number(v.dataset.cardCount) &&
       !!port && port.style.transform !== '' && !/scale\\(1\\)/.test(port.style.transform)`,
  );
  const [cards, elements] = await h.driver.executeScript(`return [document.querySelectorAll('[data-testid=graph-card]').length,
    document.querySelectorAll('[data-testid=node-graph-view] *').length]`);
  b.log(`Node tab to the fitted diagram (${cards} cards, ${elements} elements in the view): ${node.ms} ms; longest page stall ${node.gap} ms (aim <= 1,500 ms, <= 100 stall)`);
  // The view's own marks, from the click in the page.
  const stages = await h.driver.executeScript(`return performance.getEntriesByType('mark')
    .filter((m) => m.name.startsWith('node-graph:')).map((m) => [m.name.slice(11), Math.round(m.startTime - window.__nodeClick)])`);
  b.log(`  in the page after the click: ${stages.map(([name, ms]) => `${name} ${ms} ms`).join(', ')}`);
  const gaps = await h.driver.executeScript('window.__nodeDone = true; return window.__nodeGaps.filter(([at]) => at >= 0)');
  b.log(`  frames over 80 ms (start after the click: length): ${gaps.map(([at, ms]) => `${at}: ${ms}`).join(', ')}`);
  // The workspace can still be busy for some seconds after a view first opens (not this
  // view's work: the tree tab shows the same); dragging starts once frames come steadily.
  const t0 = Date.now();
  await h.driver.executeScript(`window.__calm = false; let prev = performance.now(), steady = 0;
    const tick = (now) => { steady = now - prev > 50 ? 0 : steady + 1; prev = now;
      if (steady >= 30) window.__calm = true; else requestAnimationFrame(tick); };
    requestAnimationFrame(tick);`);
  await b.until('return window.__calm === true', 30000).catch(() => {});
  b.log(`  (waited ${Date.now() - t0} ms for steady frames before dragging)`);
  await b.frames('dragging a card', `const card = document.querySelector('.react-flow__node');
    const box = card.getBoundingClientRect(); let n = 0; window.__moved = false;
    const at = (type, dx) => card.dispatchEvent(new MouseEvent(type, { bubbles: true, view: window, button: 0, buttons: 1,
      clientX: box.left + 20 + dx, clientY: box.top + 10 + dx / 2 }));
    at('mousedown', 0);
    const step = () => { n++; at('mousemove', n * 4); if (n < 60) requestAnimationFrame(step); else { at('mouseup', n * 4); window.__moved = true; } };
    requestAnimationFrame(step);`);
  await b.frames('zooming the canvas', `const pane = document.querySelector('.react-flow__pane'); let n = 0; window.__moved = false;
    const box = pane.getBoundingClientRect();
    const step = () => { n++; pane.dispatchEvent(new WheelEvent('wheel', { bubbles: true, cancelable: true, deltaY: n <= 30 ? -40 : 40,
      clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 })); if (n < 60) requestAnimationFrame(step); else window.__moved = true; };
    requestAnimationFrame(step);`);
}
