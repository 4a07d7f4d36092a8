// Big documents in the real window: a generated document (100 MB by default,
// QUILLON_BENCH_MB to change) opened as the launch file, then each view's and
// screen's steps from bench/window/<name>.mjs against the same window.
//   node bench/window_bench.mjs                 (QUILLON_BINARY picks the program)
//   QUILLON_BENCH_STEPS=tree,stats node bench/window_bench.mjs   (only those steps)
//   QUILLON_BENCH_STEP_LIMIT_S=900: a step still running after that fails the run
//
// A step module's default export is `async (b) => {}`, where `b` (window/common.mjs)
// holds the harness `h`, `measured(action, doneScript)` (time to done and the
// longest page stall), `until`, `frames`, `click(testId)`, `log`, `fail` and
// `file` (the big document's path). Steps that replace the document's text are
// listed after those that read it. A step that finds a result different from
// the core's calls `b.fail(...)`: the script then exits 1.
import { readFileSync, openSync, writeSync, closeSync, statSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Harness } from '../tests/e2e/lib/harness.mjs';
import { benchContext } from './window/common.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const corpus = join(here, '..', '..', 'shared', 'corpus', 'bench');
const targetBytes = Number(process.env.QUILLON_BENCH_MB ?? 100) * 1_000_000;
const STEP_LIMIT_S = Number(process.env.QUILLON_BENCH_STEP_LIMIT_S ?? 900);

// [name, module, export, 'named' for a step run only when named]; the order is the order of the run.
const STEPS = [
  // Only when named: the page's work in the seconds after a view's first visit.
  ['settle', './window/settle.mjs', 'default', 'named'],
  ['tree', './window/tree.mjs', 'default'],
  ['table', './window/table.mjs', 'default'],
  ['stats', './window/stats.mjs', 'default'],
  ['node_graph', './window/node_graph.mjs', 'default'],
  ['query', './window/query.mjs', 'default'],
  ['galaxy', './window/galaxy.mjs', 'default'],
  // How a big held text crosses into the page: whole or in pieces.
  ['crossing', './window/crossing.mjs', 'default'],
  // Leaves the workspace for the structural diff screen and comes back.
  ['diff', './window/diff.mjs', 'default'],
  // Below: steps that replace the big document's text.
  ['minify', './window/minify.mjs', 'default'],
  ['table_grids', './window/table.mjs', 'grids'],
  // Leaves the workspace for the schema screen and comes back.
  ['schema', './window/schema.mjs', 'default'],
  // Leaves the workspace for the type generator, encoder/decoder and text compare.
  ['tools', './window/tools.mjs', 'default'],
  // Opens the window afresh for each of its documents: last.
  ['big_document', './window/big_document.mjs', 'default'],
];

function generate(path) {
  const parts = ['twitter.json', 'citm_catalog.json', 'canada.json'].map((p) => readFileSync(join(corpus, p)));
  const fd = openSync(path, 'w');
  let size = 1;
  writeSync(fd, '[');
  for (let first = true; size < targetBytes; ) {
    for (const part of parts) {
      if (!first) size += writeSync(fd, ',\n');
      first = false;
      size += writeSync(fd, part);
    }
  }
  writeSync(fd, ']');
  closeSync(fd);
}

const chosen = process.env.QUILLON_BENCH_STEPS?.split(',').map((s) => s.trim()).filter(Boolean);
const unknown = (chosen ?? []).filter((name) => !STEPS.some(([n]) => n === name));
if (unknown.length) {
  console.error(`unknown steps: ${unknown.join(', ')} (known: ${STEPS.map(([n]) => n).join(', ')})`);
  process.exit(2);
}

const h = new Harness('window-bench');
let failed = false;
try {
  const file = h.file('big.json');
  generate(file);
  const mb = (statSync(file).size / 1e6).toFixed(1);
  await h.start();
  const b = benchContext(h, { file, corpus, mb });
  const t0 = Date.now();
  await h.launch([file]);
  await b.until(`const line = document.querySelector('[data-testid=code-editor] .view-line');
                 return !!line && line.textContent.trim().length > 0`);
  b.log(`open ${mb} MB launch file: first editor line after ${Date.now() - t0} ms (includes start-up)`);
  for (const [name, path, exported, named] of STEPS) {
    if (chosen ? !chosen.includes(name) : named) continue;
    const step = (await import(path))[exported];
    // A step that hangs must end the run, not hold the window (and the lock others wait on).
    let timer;
    const limit = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`step ${name}: no end within ${STEP_LIMIT_S} s`)), STEP_LIMIT_S * 1000);
    });
    try {
      await Promise.race([step(b), limit]);
    } finally {
      clearTimeout(timer);
    }
  }
  failed = b.failed;
} finally {
  await h.stop();
}
if (failed) process.exit(1);
