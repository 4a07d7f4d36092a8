// The Node tab: the capped diagram laid out, drawn (its cards come in over a few
// frames) and fitted, then a card dragged and the canvas zoomed, frame by frame.
export default async function nodeGraph(b) {
  const { h } = b;
  const node = await b.measured(
    () => b.click('tab-node'),
    `const v = document.querySelector('[data-testid=node-graph-view]');
     const port = document.querySelector('.react-flow__viewport');
     return !!v && v.dataset.graphStatus === 'open' && v.dataset.graphDrawn === 'true' && Number(v.dataset.cardCount) > 0 &&
       document.querySelectorAll('[data-testid=graph-card]').length === Number(v.dataset.cardCount) &&
       !!port && port.style.transform !== '' && !/scale\\(1\\)/.test(port.style.transform)`,
  );
  const cards = await h.driver.executeScript("return document.querySelectorAll('[data-testid=graph-card]').length");
  b.log(`Node tab to the fitted diagram (${cards} cards): ${node.ms} ms; longest page stall ${node.gap} ms (aim <= 1,500 ms, <= 100 stall)`);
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
