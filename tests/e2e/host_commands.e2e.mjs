// The host commands, called from the page through the host channel.
import assert from 'node:assert/strict';
import { readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { test, run } from './lib/harness.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const NOT_ALLOWED = 'That download link is not allowed.';

let readme;
let launchArgs;

// Answers a file dialog the way a user does: type the path, press Enter.
async function chooseInDialog(h, title, path) {
  const id = h.windowId(`^${title}$`);
  h.xdotool('windowfocus', '--sync', id);
  await sleep(300);
  h.xdotool('key', 'ctrl+l');
  h.xdotool('key', 'ctrl+a');
  h.xdotool('type', '--delay', '10', path);
  await sleep(200);
  h.xdotool('key', 'Return');
}

test('the launch file skips options and directories; the first qualifying argument wins', async (h) => {
  const answer = await h.invoke('get_launch_file_path');
  assert.deepEqual(answer, { ok: true, value: readme });
  const text = await h.invoke('read_text_file_path', { path: readme });
  assert.equal(text.ok, true);
  assert.equal(text.value, '\uFEFF{"from":"readme"}'); // the byte-order mark stays
});

test('paths that were not chosen are refused by both file commands', async (h) => {
  const read = await h.invoke('read_text_file_path', { path: '/etc/hostname' });
  assert.equal(read.ok, false);
  assert.match(read.error, /not opened or chosen/);
  const target = h.file('never.json');
  const write = await h.invoke('write_text_file_path', { path: target, contents: 'x' });
  assert.equal(write.ok, false);
  assert.equal(existsSync(target), false);
  const other = await h.invoke('read_text_file_path', { path: h.file('second.json') });
  assert.equal(other.ok, false, 'only the first qualifying launch argument is chosen');
});

test('open dialog: a chosen file becomes readable; invalid UTF-8 is refused', async (h) => {
  const latin1 = h.file('latin1.txt', Buffer.from([0x63, 0x61, 0x66, 0xe9]));
  await h.startInvoke('open_file_dialog', { filters: [{ name: 'JSON and convertible', extensions: ['json', 'txt'] }] });
  await chooseInDialog(h, 'Open', latin1);
  assert.deepEqual(await h.pending(), { ok: true, value: latin1 });
  const read = await h.invoke('read_text_file_path', { path: latin1 });
  assert.deepEqual(read, { ok: false, error: 'stream did not contain valid UTF-8' });
});

test('open dialog: cancelling answers null', async (h) => {
  await h.startInvoke('open_file_dialog', {});
  const id = h.windowId('^Open$');
  h.xdotool('windowfocus', '--sync', id);
  h.xdotool('key', 'Escape');
  assert.deepEqual(await h.pending(), { ok: true, value: null });
});

test('save dialog: the chosen path is written, replacing the old content', async (h) => {
  const target = h.file('saved.json', 'old content');
  await h.startInvoke('save_file_dialog', { suggestedName: 'saved.json', filters: [{ name: 'JSON', extensions: ['json'] }] });
  await chooseInDialog(h, 'Save', target);
  // The file exists: GTK asks whether to replace it.
  await sleep(700);
  h.xdotool('key', 'alt+r');
  assert.deepEqual(await h.pending(), { ok: true, value: target });
  const write = await h.invoke('write_text_file_path', { path: target, contents: '{"saved":true}' });
  assert.deepEqual(write, { ok: true, value: null });
  assert.equal(readFileSync(target, 'utf8'), '{"saved":true}');
  const empty = await h.invoke('write_text_file_path', { path: target, contents: '' });
  assert.equal(empty.ok, true);
  assert.equal(readFileSync(target, 'utf8'), '');
});

test('version, and links outside the allow-list', async (h) => {
  assert.deepEqual(await h.invoke('desktop_app_version'), { ok: true, value: '0.1.8' });
  for (const url of ['http://quillon.dev/', 'HTTPS://quillon.dev/', 'https://example.com/', 'https://quillon.dev', 'javascript:alert(1)']) {
    assert.deepEqual(await h.invoke('open_external_url', { url }), { ok: false, error: NOT_ALLOWED }, url);
  }
});

test('malformed messages get an error reply, never a hang', async (h) => {
  const answers = await h.driver.executeAsyncScript(`
    const done = arguments[0];
    const handler = window.webkit.messageHandlers.quillon;
    const within = (p) => Promise.race([
      Promise.resolve().then(() => p).then((v) => 'value:' + JSON.stringify(v), (e) => 'error:' + (e && e.message || e)),
      new Promise((r) => setTimeout(() => r('hang'), 3000))]);
    Promise.all([
      within(handler.postMessage('just a string')),
      within(handler.postMessage({ args: {} })),
      within(handler.postMessage({ command: 'no_such_command', args: {} })),
      within(handler.postMessage({ command: 'read_text_file_path', args: {} })),
      within(handler.postMessage({ command: 'read_text_file_path', args: { path: 42 } })),
      within(handler.postMessage({ command: 'desktop_app_version', args: [1, 2] })),
      within(window.__QUILLON_HOST__.invoke('desktop_app_version', { f: () => 1 })),
      within(window.__QUILLON_HOST__.invoke('desktop_app_version', { n: NaN })),
      within(window.__QUILLON_HOST__.invoke('desktop_app_version', { big: 10n })),
    ]).then(done);`);
  for (const a of answers) assert.match(a, /^error:/, JSON.stringify(answers));
  assert.match(answers[2], /no_such_command/);
  assert.match(answers[3], /path/);
  // The channel still works afterwards.
  assert.deepEqual(await h.invoke('desktop_app_version'), { ok: true, value: '0.1.8' });
});

await run(import.meta.url, {
  launchArgs: (h) => {
    if (!launchArgs) {
      readme = h.file('README', '\uFEFF{"from":"readme"}');
      launchArgs = ['--verbose', h.files, readme, h.file('second.json', '{}')];
    }
    return launchArgs;
  },
});
