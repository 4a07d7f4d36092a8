// The JQ tab on the big document: the identity's first drawn lines (against jq's own
// time on the same file), a filter typed key by key, and scrolling the output.
import { execFileSync } from 'node:child_process';

/** jq's own wall time on the file, in ms (null when jq is not installed). */
function jqTime(file) {
  try {
    const t0 = Date.now();
    execFileSync('jq', ['.', file], { stdio: ['ignore', 'ignore', 'ignore'], maxBuffer: 1 << 30 });
    return Date.now() - t0;
  } catch {
    return null;
  }
}

const STATUS = "document.querySelector('[data-testid=query-status-left]')";
const linesShown = `const s = ${STATUS}; const row = document.querySelector('[data-testid=query-line] .qn-query-text');
  return !!s && / lines?$/.test(s.textContent) && !!row && row.textContent.trim() !== ''`;

export default async function query(b) {
  const { h, By } = b;
  const jq = jqTime(b.file);
  const identity = await b.measured(() => b.click('tab-jq'), linesShown);
  const lineCount = Number(await h.driver.executeScript(
    "return document.querySelector('[data-testid=query-output]').dataset.lineCount"));
  const first = await h.driver.executeScript(
    "return document.querySelector('[data-testid=query-line] .qn-query-text').textContent");
  if (first !== '[' || !(lineCount > 1000)) b.fail(`JQ identity: first line ${JSON.stringify(first)}, ${lineCount} lines`);
  b.log(`JQ tab to the identity's first lines (${lineCount} lines): ${identity.ms} ms; longest page stall ${identity.gap} ms ` +
    `(aim <= jq's own time + 500 ms; jq 1.6 \`jq .\` on the file: ${jq ?? '?'} ms)`);

  // Scrolling the whole output, 60 frames from top to bottom: the lines come by window.
  const scroll = await b.measured(
    () => h.driver.executeScript(`const box = document.querySelector('[data-testid=query-output]');
      let n = 0; const step = () => { box.scrollTop = (box.scrollHeight - box.clientHeight) * ++n / 60;
        if (n < 60) requestAnimationFrame(step); else window.__scrolled = true; };
      window.__scrolled = false; requestAnimationFrame(step);`),
    `if (window.__scrolled !== true) return false;
     const rows = Array.from(document.querySelectorAll('[data-testid=query-line] .qn-query-text'));
     return rows.length > 0 && rows[rows.length - 1].textContent === ']'`,
  );
  b.log(`scrolling the output top to bottom in 60 frames, to the last lines drawn: ${scroll.ms} ms; longest page stall ${scroll.gap} ms (aim <= 100)`);

  // A filter typed key by key: each key is handled at once (the document is named by
  // its version, never sent again), one evaluation 300 ms after the last key.
  const input = await h.driver.findElement(By.css('[data-testid="query-input"]'));
  await h.driver.executeScript(`const i = arguments[0]; i.select();`, input);
  const filter = '.[1].performances | length';
  const typed = await b.measured(
    async () => { for (const key of filter) await input.sendKeys(key); },
    `const s = ${STATUS}; return !!s && s.textContent === '1 line'`,
  );
  const answer = await h.driver.executeScript("return document.querySelector('[data-testid=query-line] .qn-query-text').textContent");
  if (!/^\d+$/.test(answer)) b.fail(`JQ filter ${filter}: ${answer}`);
  b.log(`typing \`${filter}\` key by key to its answer (${answer}): ${typed.ms} ms; longest page stall ${typed.gap} ms (aim <= 100)`);
  await b.click('query-reset');
}
