// The schema screen: a document of records (made in the page; half the bench size, so
// 50 MB and 400,000 records by default) imported into the data pane and validated
// against a schema it breaks in one record of four (100,000 errors by default); then
// the errors panel scrolled end to end (errors past the first page fetched as they come
// into view), and a new schema validated while the big data text stays held in the
// host. Returns to the workspace afterwards.
import { printTimings, startTimings } from './page_timings.mjs';

// One record is about 125 bytes as JSON; a multiple of 200, so each age occurs as often.
const RECORDS = Math.max(200, Math.round((Number(process.env.QUILLON_BENCH_MB ?? 100) / 2) * 1_000_000 / 125 / 200) * 200);
const schemaWith = (maximum) =>
  JSON.stringify({
    type: 'array',
    items: {
      type: 'object',
      required: ['id', 'name', 'email'],
      properties: { id: { type: 'integer' }, name: { type: 'string', minLength: 1 }, age: { type: 'integer', maximum } },
    },
  });
// Ages run 0..199 over the records, so each maximum breaks a known number of them.
const expectedErrors = (maximum) => Math.floor(RECORDS / 200) * (199 - maximum);

// Hands a file to a pane's chooser the way the page's file field does; `make` runs in the
// page and gives the file's text, or the File itself (made before the clock starts: a
// chooser hands over a file on disk, and encoding a 50 MB string into one is not the screen's work).
const choose = (input, name, make) => `const input = document.querySelector('[data-testid="${input}"]');
  const files = new DataTransfer();
  const made = (${make})();
  files.items.add(made instanceof File ? made : new File([made], '${name}'));
  input.files = files.files;
  input.dispatchEvent(new Event('change', { bubbles: true }));`;

const makeData = `() => {
  const rows = [];
  for (let i = 0; i < ${RECORDS}; i++)
    rows.push({ id: i, name: 'user ' + i, email: 'user' + i + '@example.org', age: i % 200, note: 'x'.repeat(40) });
  const text = JSON.stringify(rows);
  window.__schemaBenchBytes = text.length;
  return text;
}`;

const statusIs = (text) => `const s = document.querySelector('[data-testid=schema-status-text]'); return !!s && s.textContent === ${JSON.stringify(text)}`;

export default async function schema(b) {
  const { h } = b;
  // The launch file may still be arriving in pieces: the screen is measured on its own.
  await b.until("return !document.querySelector('[data-testid=code-editor-arriving]')");
  await h.driver.executeScript("location.hash = '#/json-schema'");
  await b.until("return !!document.querySelector('[data-testid=schema-screen] [data-testid=schema-data-editor][data-editor-ready=true]')", 60000).catch(async (error) => {
    const seen = await h.driver.executeScript("return location.hash + ' | ' + document.body.innerText.slice(0, 300)");
    throw new Error(`${error.message}; the page shows ${JSON.stringify(seen)}`);
  });
  await h.driver.executeScript(choose('schema-schema-import-input', 'schema.json', `() => ${JSON.stringify(schemaWith(149))}`));
  await b.until("return document.querySelector('[data-testid=schema-schema-editor]').textContent.includes('maximum')");

  // Made before the clock starts: making it is not the screen's work.
  await h.driver.executeScript(`window.__schemaBenchData = new File([(${makeData})()], 'big.json')`);
  const first = expectedErrors(149);
  const editors = ['[data-testid=schema-data-editor] .qn-code-editor-host', '[data-testid=schema-schema-editor] .qn-code-editor-host'];
  await startTimings(h, editors);
  const imported = await b.measured(() => h.driver.executeScript(choose('schema-data-import-input', 'big.json', '() => window.__schemaBenchData')), statusIs(`${first} errors found`));
  await printTimings(h, 'data imported', b.log);
  const mb = ((await h.driver.executeScript('return window.__schemaBenchBytes')) / 1e6).toFixed(1);
  b.log(`Schema: importing a ${mb} MB document (${RECORDS.toLocaleString('en-US')} records) to its ${first.toLocaleString('en-US')} errors drawn: ${imported.ms} ms (the 300 ms pause included); longest page stall ${imported.gap} ms (aim <= 1,000 ms after the pause, <= 100 stall)`);
  const rows = await h.driver.executeScript("return document.querySelectorAll('[data-testid=schema-error]').length");
  if (rows === 0 || rows > 100) b.fail(`the errors panel draws ${rows} rows; it should draw only those in view`);

  await startTimings(h, editors);
  const scrolled = await b.measured(
    () => h.driver.executeScript(`const box = document.querySelector('[data-testid=schema-errors-list]');
      const end = () => box.scrollTop >= box.scrollHeight - box.clientHeight - 1;
      const step = () => { box.scrollTop += Math.max(5000, box.scrollHeight / 60); if (!end()) requestAnimationFrame(step); else window.__scrolled = true; };
      window.__scrolled = false; requestAnimationFrame(step);`),
    // The errors past the first page are fetched as they come into view: done once the last one is drawn.
    `if (window.__scrolled !== true) return false;
     const rows = Array.from(document.querySelectorAll('[data-testid=schema-error]')).sort((a, b) => parseFloat(b.style.top) - parseFloat(a.style.top));
     return !!rows[0] && rows[0].textContent.startsWith('root[${RECORDS - 1}].age')`,
    60000,
  ).catch(() => null);
  await printTimings(h, 'errors scrolled', b.log);
  if (!scrolled) b.fail('the last error row was not drawn with the last record\'s error within 60 s');
  else b.log(`Schema: scrolling the ${first.toLocaleString('en-US')} errors end to end, to the last one drawn: ${scrolled.ms} ms; longest page stall ${scrolled.gap} ms (aim <= 100)`);

  const second = expectedErrors(180);
  const revalidated = await b.measured(
    () => h.driver.executeScript(choose('schema-schema-import-input', 'schema.json', `() => ${JSON.stringify(schemaWith(180))}`)),
    statusIs(`${second} errors found`),
  );
  b.log(`Schema: a new schema against the held data, to its ${second.toLocaleString('en-US')} errors drawn: ${revalidated.ms} ms (the 300 ms pause included); longest page stall ${revalidated.gap} ms (aim <= 1,000 ms after the pause, <= 100 stall)`);

  await h.driver.executeScript("delete window.__schemaBenchData; location.hash = '#/'");
  await b.until("return !!document.querySelector('[data-testid=workspace]')");
}
