// Closing the window with unsaved work: Quit asks Save / Discard / Cancel, and
// nothing is lost whichever way the user answers.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { test, run } from './lib/harness.mjs';
import { chooseInDialog, dialogGone, setText, sleep, text, waitFor, workspaceReady } from './workspace_support.mjs';

const QUESTION = 'Unsaved changes';

async function dialogShown(h, title) {
  for (let i = 0; i < 100; i++) {
    try {
      return h.windowId(`^${title}$`);
    } catch {
      await sleep(100);
    }
  }
  throw new Error(`${title} dialog did not open`);
}

async function windowGone(h) {
  for (let i = 0; i < 100; i++) {
    try {
      h.xdotool('search', '--onlyvisible', '--name', '^Quillon');
    } catch {
      await h.quit();
      return;
    }
    await sleep(100);
  }
  throw new Error('the window did not close');
}

function answer(h, ...keys) {
  h.keys(`^${QUESTION}$`, ...keys);
}

test('Cancel keeps the window and the text', async (h) => {
  await workspaceReady(h);
  await setText(h, '{"kept": true}');
  h.keys(undefined, 'ctrl+q');
  await dialogShown(h, QUESTION);
  answer(h, 'Escape');
  await dialogGone(h, QUESTION);
  assert.equal(await text(h), '{"kept": true}');
  // A later request asks again rather than being ignored.
  h.keys(undefined, 'ctrl+q');
  await dialogShown(h, QUESTION);
  answer(h, 'alt+c');
  await dialogGone(h, QUESTION);
  assert.equal(await text(h), '{"kept": true}');
});

test('Save writes the file first, then the window closes', async (h) => {
  const target = h.file('kept.json');
  h.keys(undefined, 'ctrl+q');
  await dialogShown(h, QUESTION);
  answer(h, 'alt+s');
  await dialogShown(h, 'Save');
  await chooseInDialog(h, 'Save', target);
  await windowGone(h);
  assert.ok(existsSync(target));
  assert.deepEqual(JSON.parse(readFileSync(target, 'utf8')), { kept: true });
});

test('Discard closes without writing anything', async (h) => {
  await workspaceReady(h);
  await setText(h, '{"thrown": "away"}');
  h.keys(undefined, 'ctrl+q');
  await dialogShown(h, QUESTION);
  answer(h, 'alt+d');
  await windowGone(h);
  assert.ok(!existsSync(h.file('thrown.json')));
});

test('Without unsaved changes the window closes at once', async (h) => {
  await workspaceReady(h);
  await waitFor(h, "return window.__quillon.workspace.get().text === ''");
  h.keys(undefined, 'ctrl+q');
  await windowGone(h);
});

await run(import.meta.url);
