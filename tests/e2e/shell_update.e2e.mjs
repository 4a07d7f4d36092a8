// The update dialog in the real window, against a local HTTPS manifest signed by a
// throw-away authority (given on the command line, honoured under --automation only).
// The desktop's browser is a stand-in registered in the test's own XDG folders: it
// writes down each address it is handed.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Key } from 'selenium-webdriver';
import { test, run } from './lib/harness.mjs';
import { click, waitFor, workspaceReady } from './workspace_support.mjs';

const LINUX_URL = 'https://downloads.quillon.dev/releases/quillon_0.2.0_amd64.deb';
const INSTALLER_URL = 'https://downloads.quillon.dev/releases/Quillon-0.2.0-setup.exe';

// The authority and the server's certificate, made for this run only.
const tls = mkdtempSync(join(tmpdir(), 'quillon-update-tls-'));
const openssl = (...args) => execFileSync('openssl', args, { cwd: tls, stdio: 'ignore' });
openssl('req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', 'ca.key', '-out', 'ca.pem', '-days', '2', '-subj', '/CN=QuillonTestCA');
openssl('req', '-newkey', 'rsa:2048', '-nodes', '-keyout', 'server.key', '-out', 'server.csr', '-subj', '/CN=127.0.0.1');
writeFileSync(join(tls, 'san.ext'), 'subjectAltName=IP:127.0.0.1\n');
openssl('x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key', '-CAcreateserial', '-out', 'server.pem', '-days', '2', '-extfile', 'san.ext');

// What the manifest address answers; each test sets it.
const answer = { status: 200, body: '{"version":"0.1.8"}', requests: 0 };
const server = createServer({ key: readFileSync(join(tls, 'server.key')), cert: readFileSync(join(tls, 'server.pem')) }, (req, res) => {
  answer.requests++;
  res.writeHead(answer.status, { 'Content-Type': 'application/json' });
  res.end(answer.status === 200 ? answer.body : '');
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const manifestUrl = `https://127.0.0.1:${server.address().port}/releases/latest.json`;
process.on('exit', () => rmSync(tls, { recursive: true, force: true }));

const newer = (version, notes = 'Faster tree\nSmaller package') =>
  JSON.stringify({ version, notes, url: INSTALLER_URL, linuxUrl: LINUX_URL, pageUrl: 'https://downloads.quillon.dev/' });

// The stand-in browser: the default handler of https addresses in the test's XDG folders.
function installStandInBrowser(h) {
  const opened = join(h.root, 'opened-urls.txt');
  const script = join(h.root, 'stand-in-browser.sh');
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`);
  chmodSync(script, 0o755);
  const apps = join(h.home, '.local/share/applications');
  mkdirSync(apps, { recursive: true });
  writeFileSync(join(apps, 'quillon-test-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Test browser\nExec=${script} %u\nMimeType=x-scheme-handler/https;\nNoDisplay=true\n`);
  writeFileSync(join(h.home, '.config/mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/https=quillon-test-browser.desktop\n');
  return opened;
}

const status = (h) => h.driver.executeScript(`const box = document.querySelector('[data-testid=update-status]');
  return box && { state: box.dataset.state,
    title: box.querySelector('[data-testid=update-status-title]').textContent,
    text: box.querySelector('[data-testid=update-status-text]').textContent }`);

async function pressCheckShortcut(h) {
  await h.driver.actions().keyDown(Key.CONTROL).keyDown(Key.SHIFT).sendKeys('u').keyUp(Key.SHIFT).keyUp(Key.CONTROL).perform();
}

// Waits until the silent check of this start has asked the server and its answer had
// time to be applied.
async function silentCheckDone(h, before) {
  await h.driver.wait(() => answer.requests > before, 30000);
  await waitFor(h, 'return new Promise((r) => setTimeout(() => r(true), 500))', 5000);
}

test('the silent check stays quiet about the same version', async (h) => {
  await workspaceReady(h);
  await silentCheckDone(h, 0);
  assert.equal(await h.driver.executeScript("return !!document.querySelector('[data-testid=update-status], [data-testid=update-dialog]')"), false);
});

test('Ctrl+Shift+U with the same version: up to date with the version, OK closes', async (h) => {
  answer.status = 200;
  answer.body = '{"version":"0.1.8"}';
  await pressCheckShortcut(h);
  await waitFor(h, "return document.querySelector('[data-testid=update-status]')?.dataset.state === 'upToDate'", 15000);
  assert.deepEqual(await status(h), { state: 'upToDate', title: 'You\u2019re up to date', text: 'Version 0.1.8' });
  await click(h, 'update-ok');
  await waitFor(h, "return !document.querySelector('[data-testid=update-status]')", 5000);
});

test('the Help menu item with a failing server: the error box names the failure', async (h) => {
  answer.status = 500;
  h.menu('h', 0);
  await waitFor(h, "return document.querySelector('[data-testid=update-status]')?.dataset.state === 'error'", 15000);
  assert.deepEqual(await status(h), {
    state: 'error', title: 'Could not check for updates', text: 'Update check failed (500 Internal Server Error)',
  });
  // A press outside the box closes it.
  await h.driver.executeScript(`const b = document.querySelector('[data-testid=update-status-backdrop]');
    b.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))`);
  await waitFor(h, "return !document.querySelector('[data-testid=update-status]')", 5000);
});

test('a newer release from the settings panel: Download hands the Linux package to the desktop', async (h) => {
  const opened = join(h.root, 'opened-urls.txt');
  answer.status = 200;
  answer.body = newer('v0.2.0');
  await click(h, 'settings-button');
  await click(h, 'settings-check-updates');
  await waitFor(h, "return !!document.querySelector('[data-testid=update-dialog]')", 15000);
  assert.equal(await h.driver.executeScript("return !!document.querySelector('[data-testid=settings-panel]')"), false);
  const dialog = await h.driver.executeScript(`const d = document.querySelector('[data-testid=update-dialog]');
    return { title: d.querySelector('h2').textContent, summary: d.querySelector('[data-testid=update-summary]').textContent,
      notes: d.querySelector('[data-testid=update-notes]').textContent, hint: d.querySelector('[data-testid=update-hint]').textContent,
      buttons: Array.from(d.querySelectorAll('.qn-update-actions button')).map((b) => b.textContent),
      focused: document.activeElement.dataset.testid }`);
  assert.deepEqual(dialog, {
    title: 'Update available',
    summary: 'A newer Quillon is ready: v0.2.0. Version 0.1.8.',
    notes: 'Faster tree\nSmaller package',
    hint: 'This opens the download in your browser. Install the new package, then relaunch Quillon.',
    buttons: ['Later', 'Download update'],
    focused: 'update-download',
  });
  await click(h, 'update-download');
  await waitFor(h, "return !document.querySelector('[data-testid=update-dialog]')", 10000);
  await h.driver.wait(() => existsSync(opened), 10000);
  assert.deepEqual(readFileSync(opened, 'utf8').trim().split('\n'), [LINUX_URL]);
  assert.equal(await h.driver.executeScript("return window.__quillon.preferenceStore.get('quillon-update-dismissed')"), 'v0.2.0');
});

test('a download address outside the allow-list shows the refusal', async (h) => {
  answer.body = JSON.stringify({ version: '0.2.0', linuxUrl: 'https://elsewhere.example/quillon.deb' });
  await h.driver.executeScript("window.dispatchEvent(new Event('quillon-check-updates'))");
  await waitFor(h, "return !!document.querySelector('[data-testid=update-dialog]')", 15000);
  await click(h, 'update-download');
  await waitFor(h, "return document.querySelector('[data-testid=update-status]')?.dataset.state === 'error'", 10000);
  assert.equal((await status(h)).text, 'That download link is not allowed.');
  await click(h, 'update-ok');
});

test('at start the silent check offers a release not declined; Escape declines it for later starts', async (h) => {
  answer.body = newer('0.2.1', '');
  await h.quit();
  await h.launch(seamArgs(h));
  await workspaceReady(h);
  await waitFor(h, "return !!document.querySelector('[data-testid=update-dialog]')", 30000);
  assert.equal(await h.driver.executeScript("return !!document.querySelector('[data-testid=update-notes]')"), false);
  await h.driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitFor(h, "return !document.querySelector('[data-testid=update-dialog]')", 5000);
  assert.equal(await h.driver.executeScript("return window.__quillon.preferenceStore.get('quillon-update-dismissed')"), '0.2.1');
  const before = answer.requests;
  await h.quit();
  await h.launch(seamArgs(h));
  await workspaceReady(h);
  await silentCheckDone(h, before);
  assert.equal(await h.driver.executeScript("return !!document.querySelector('[data-testid=update-dialog]')"), false);
  // A manual check offers it again.
  await pressCheckShortcut(h);
  await waitFor(h, "return !!document.querySelector('[data-testid=update-dialog]')", 15000);
  await click(h, 'update-later');
});

function seamArgs(h) {
  installStandInBrowser(h);
  return [`--update-manifest-url=${manifestUrl}`, `--update-ca-file=${join(tls, 'ca.pem')}`];
}

run(import.meta.url, { launchArgs: seamArgs });
