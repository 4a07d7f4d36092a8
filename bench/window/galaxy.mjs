// The Graph tab at 5,000 nodes (the cap): the first frame, the frame rate and the
// longest stall while the graph settles and once it has, zooming and panning frame
// by frame, and dragging the depth slider from 1 to 10.
const VIEW = "document.querySelector('[data-testid=galaxy-view]')";

// Counts the page's frames until the script's condition holds.
const COUNT_FRAMES = `window.__frames = 0; const count = () => { window.__frames++; if (!window.__stopFrames) requestAnimationFrame(count); };
  window.__stopFrames = false; requestAnimationFrame(count);`;

export default async function galaxy(b) {
  const { h } = b;
  const first = await b.measured(
    () => b.click('tab-graph'),
    `const v = ${VIEW}; return !!v && v.dataset.galaxyStatus === 'open' && Number(v.dataset.nodeCount) > 0 && v.dataset.drawn === 'true'`,
  );
  const nodes = await h.driver.executeScript(`return Number(${VIEW}.dataset.nodeCount)`);
  b.log(`Graph tab to the first frame (${nodes} nodes): ${first.ms} ms; longest page stall ${first.gap} ms (aim <= 1,500 ms, <= 100 stall)`);
  if (nodes !== 5000) b.fail(`the generated document drew ${nodes} nodes at depth 5, not the cap of 5,000`);

  await h.driver.executeScript(COUNT_FRAMES);
  const settle = await b.measured(async () => {}, `return ${VIEW}.dataset.settled === 'true'`);
  const settleFrames = await h.driver.executeScript('window.__stopFrames = true; return window.__frames');
  b.log(`settling: ${settle.ms} ms at ${((settleFrames * 1000) / settle.ms).toFixed(0)} frames a second; longest page stall ${settle.gap} ms (aim 30 frames a second, <= 100 stall)`);

  await h.driver.executeScript(COUNT_FRAMES);
  const idle = await b.measured(() => b.sleep(3000), 'return true');
  const idleFrames = await h.driver.executeScript('window.__stopFrames = true; return window.__frames');
  b.log(`settled, 3 s of particles: ${((idleFrames * 1000) / idle.ms).toFixed(0)} frames a second; longest page stall ${idle.gap} ms (aim 30 frames a second)`);

  const canvas = `${VIEW}.querySelector('canvas')`;
  await b.frames('zooming the graph', `const c = ${canvas}; const box = c.getBoundingClientRect(); let n = 0; window.__moved = false;
    const step = () => { n++; c.dispatchEvent(new WheelEvent('wheel', { bubbles: true, cancelable: true, deltaY: n <= 30 ? -40 : 40,
      clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 })); if (n < 60) requestAnimationFrame(step); else window.__moved = true; };
    requestAnimationFrame(step);`, 'aim 30 frames a second');
  // Panning: a drag that starts on empty sky (the top left corner, under the depth panel's row).
  await b.frames('panning the graph', `const c = ${canvas}; const box = c.getBoundingClientRect(); let n = 0; window.__moved = false;
    const x0 = box.left + box.width - 80, y0 = box.top + box.height - 40;
    const at = (type, d) => c.dispatchEvent(new MouseEvent(type, { bubbles: true, view: window, button: 0, buttons: type === 'mouseup' ? 0 : 1, clientX: x0 - d, clientY: y0 - d / 2 }));
    at('mousedown', 0);
    const step = () => { n++; at('mousemove', n * 4); if (n < 60) requestAnimationFrame(step); else { at('mouseup', n * 4); window.__moved = true; } };
    requestAnimationFrame(step);`, 'aim 30 frames a second');

  const slider = await b.measured(async () => {
    const input = await h.driver.findElement(b.By.css('[data-testid=galaxy-depth]'));
    await input.sendKeys('\uE011');
    for (let depth = 2; depth <= 10; depth++) await input.sendKeys('\uE014');
  }, `const v = ${VIEW}; return v.dataset.depth === '10' && v.dataset.galaxyStatus === 'open' && Number(v.dataset.nodeCount) > 0 && v.dataset.drawn === 'true'`);
  b.log(`depth slider dragged from 1 to 10: ${slider.ms} ms to the graph of depth 10; longest page stall ${slider.gap} ms (aim <= 100)`);
}
