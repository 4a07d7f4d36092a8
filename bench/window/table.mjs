// The table view: the big document's first rows, then (replacing the text, so it
// runs after the steps that read the big document) a 250,000-row root grid
// scrolled end to end and a grid of 1,000 columns scrolled sideways.
export default async function table(b) {
  const table = await b.measured(() => b.click('tab-table'), `const v = document.querySelector('[data-testid=table-view]');
    return !!v && !!v.querySelector('[data-testid=table] [role=cell]')`);
  b.log(`Table tab to the first table rows: ${table.ms} ms; longest page stall ${table.gap} ms (aim <= 1,000 ms to rows, <= 100 stall)`);
}

export async function grids(b) {
  const { h } = b;
  const scrollBox = (name, axis) => b.measured(
    () => h.driver.executeScript(`const box = document.querySelector('[data-testid=table-box]');
      const end = () => ${axis === 'x' ? 'box.scrollLeft >= box.scrollWidth - box.clientWidth - 1' : 'box.scrollTop >= box.scrollHeight - box.clientHeight - 1'};
      const step = () => { ${axis === 'x' ? 'box.scrollLeft += 2000' : 'box.scrollTop += Math.max(5000, box.scrollHeight / 60)'}; if (!end()) requestAnimationFrame(step); else window.__scrolled = true; };
      window.__scrolled = false; requestAnimationFrame(step);`),
    'return window.__scrolled === true',
  ).then((r) => b.log(`${name}: ${r.ms} ms; longest page stall ${r.gap} ms (aim <= 100)`));
  for (const [name, make, axis] of [
    ['scrolling a 250,000-row root grid end to end', () => JSON.stringify(Array.from({ length: 250_000 }, (_, i) => ({ id: i, name: `row ${i}`, ok: i % 2 === 0 }))), 'y'],
    ['scrolling the strip of a 1,000-column grid end to end', () => JSON.stringify(Array.from({ length: 200 }, (_, r) => Object.fromEntries(Array.from({ length: 1000 }, (_, c) => [`c${c}`, r * c])))), 'x'],
  ]) {
    await b.click('tab-text');
    await h.driver.executeScript(`window.__quillon.workspace.setText((${make.toString()})())`);
    await b.click('tab-table');
    await b.until(`const t = document.querySelector('[data-testid=table][data-path="$"]');
      return !!t && t.dataset.${axis === 'x' ? 'columns' : 'rows'} === '${axis === 'x' ? 1000 : 250000}' && !!t.querySelector('[role=cell]')`);
    if (axis === 'x') {
      await b.click('table-more-columns');
      await b.until("return !!document.querySelector('.qn-table-box-wide')");
    }
    await scrollBox(name, axis);
  }
}
