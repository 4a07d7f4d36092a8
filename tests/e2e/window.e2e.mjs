// The main window, its native menu, the About dialog, security and storage.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test, run } from './lib/harness.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function closeDialogIfShown(h, title) {
  for (let i = 0; i < 20; i++) {
    let id = '';
    try {
      id = h.xdotool('search', '--onlyvisible', '--name', title).split('\n')[0];
    } catch {}
    if (id) {
      h.xdotool('windowfocus', '--sync', id);
      h.xdotool('key', 'Escape');
      return;
    }
    await sleep(100);
  }
}

test('opens titled Quillon at 1280x800, centred, not smaller than 960x640', async (h) => {
  const id = h.windowId();
  const geometry = h.xdotool('getwindowgeometry', id);
  assert.match(geometry, /Geometry: 1280x800/);
  const [, x, y] = geometry.match(/Position: (\d+),(\d+)/);
  // The screen is 1600x1000: centred means equal margins (within a few pixels of decoration).
  assert.ok(Math.abs(Number(x) - 160) <= 10 && Math.abs(Number(y) - 100) <= 40, geometry);

  await h.driver.manage().window().setRect({ width: 500, height: 300 });
  await sleep(300);
  const small = h.xdotool('getwindowgeometry', id).match(/Geometry: (\d+)x(\d+)/);
  assert.ok(Number(small[1]) >= 960 && Number(small[2]) >= 640, `shrunk to ${small[1]}x${small[2]}`);
  await h.driver.manage().window().setRect({ width: 1280, height: 800 });
});

test('menu items deliver their host events to the page', async (h) => {
  await h.recordEvents('quillon://navigate', 'quillon://view-tab', 'quillon://open', 'quillon://save', 'quillon://save-as',
    'quillon://check-updates');
  // Every custom item but About, in menu order (Down skips separators).
  const items = [
    ['f', 0, 'quillon://open', null, '^Open$'],
    ['f', 1, 'quillon://save', null, '^Save'],
    ['f', 2, 'quillon://save-as', null, '^Save'],
    ...['text', 'tree', 'graph', 'node', 'table', 'stats', 'jq'].map((tab, i) => ['v', i, 'quillon://view-tab', tab]),
    ...['/json-diff', '/json-schema', '/jwt-decoder', '/encoder-decoder', '/json-types', '/compare-view']
      .map((route, i) => ['t', i + 1, 'quillon://navigate', route]),
    ['h', 0, 'quillon://check-updates', null],
    ['t', 0, 'quillon://navigate', '/'],
  ];
  for (const [letter, downs, event, payload, dialog] of items) {
    const before = await h.driver.executeScript('return window.__events.length');
    h.menu(letter, downs);
    if (dialog) await closeDialogIfShown(h, dialog); // the workspace answers with its file dialog
    const events = await h.events(before + 1, 10000);
    assert.deepEqual(events[before], [event, payload]);
    if (event === 'quillon://navigate') {
      // The navigation bar follows the Tools menu.
      const hash = payload === '/' ? /#\/?$/ : new RegExp(`#${payload}$`);
      await h.driver.wait(async () => hash.test(await h.driver.getCurrentUrl()), 5000);
    }
  }
});

test('About shows its dialog and closes with OK', async (h) => {
  h.keys(undefined, 'alt+h', 'Up', 'Return'); // Up wraps to the last item, About
  const dialog = h.windowId('^About Quillon$');
  assert.ok(dialog);
  h.xdotool('windowfocus', '--sync', dialog);
  h.xdotool('key', 'Return');
  for (let i = 0; i < 30; i++) {
    try {
      execFileSync('xdotool', ['search', '--onlyvisible', '--name', '^About Quillon$'], { env: h.env(), stdio: 'ignore' });
    } catch {
      return; // gone
    }
    await sleep(100);
  }
  assert.fail('About dialog did not close');
});

test('the page cannot navigate away or open windows', async (h) => {
  const before = await h.driver.getCurrentUrl();
  await h.driver.executeScript("location.href = 'https://example.com/'");
  await sleep(500);
  await h.driver.executeScript("window.open('https://example.com/')");
  await sleep(300);
  assert.equal(await h.driver.getCurrentUrl(), before);
  assert.equal((await h.driver.getAllWindowHandles()).length, 1);
  const fileRead = await h.driver.executeAsyncScript(
    "const done = arguments[0]; fetch('file:///etc/passwd').then(r => r.text()).then(() => done('read'), () => done('refused'))");
  assert.equal(fileRead, 'refused');
});

test('inline script is blocked by the content security policy', async (h) => {
  const ran = await h.driver.executeAsyncScript(`
    const done = arguments[0];
    window.__inlineRan = false;
    const s = document.createElement('script');
    s.textContent = 'window.__inlineRan = true';
    document.head.appendChild(s);
    setTimeout(() => done(window.__inlineRan), 200);`);
  assert.equal(ran, false);
});

test('app:// refuses paths outside the interface', async (h) => {
  const answers = await h.driver.executeAsyncScript(`
    const done = arguments[0];
    const paths = ['app://quillon/../../etc/passwd', 'app://quillon/%2e%2e/%2e%2e/etc/passwd',
                   'app://quillon/assets/..%2f..%2f..%2fetc%2fpasswd', 'app://quillon/%252e%252e/etc/passwd'];
    Promise.all(paths.map((p) => fetch(p).then((r) => r.text().then((t) => r.status + ':' + t.includes('root:')),
                                              () => 'refused'))).then(done);`);
  for (const a of answers) assert.ok(a === 'refused' || a.endsWith(':false'), JSON.stringify(answers));
});

test('pages and answers carry their media types', async (h) => {
  const types = await h.driver.executeAsyncScript(`
    const done = arguments[0];
    const sheet = document.querySelector('link[rel="stylesheet"]');
    Promise.all([
      fetch('app://quillon/index.html').then((r) => r.headers.get('content-type')),
      fetch('app://quillon/core/list_calls', { method: 'POST', body: '{}' }).then((r) => r.headers.get('content-type')),
      fetch('app://quillon/core/minify_text', { method: 'POST', body: '{}\\u0000[ 1 ]' }).then((r) => r.headers.get('content-type')),
      sheet ? fetch(sheet.href).then((r) => r.headers.get('content-type')) : 'no stylesheet',
      // The linked stylesheet itself was parsed, not dropped for a missing type.
      sheet && sheet.sheet ? sheet.sheet.cssRules.length > 0 : 'no sheet',
    ]).then(done, (e) => done(String(e)));`);
  assert.deepEqual(types, ['text/html; charset=utf-8', 'application/json', 'application/x-quillon-bulk',
                           'text/css; charset=utf-8', true]);
});

test('the core answers through the app scheme', async (h) => {
  const answer = await h.driver.executeAsyncScript(`
    const done = arguments[0];
    fetch('app://quillon/core/list_calls', { method: 'POST', body: '{}' }).then((r) => r.json()).then(done, (e) => done(String(e)));`);
  assert.equal(answer.ok, true);
  assert.ok(answer.result.some((c) => c.name === 'list_calls'));
  const unknown = await h.driver.executeAsyncScript(`
    const done = arguments[0];
    fetch('app://quillon/core/no_such_call', { method: 'POST', body: '{}' }).then((r) => r.json()).then(done);`);
  assert.equal(unknown.ok, false);
});

test('jq filters run in the worker process; a newer request stops an endless one', async (h) => {
  const answers = await h.driver.executeAsyncScript(`
    const done = arguments[0];
    const post = (name, args, body) => fetch('app://quillon/core/' + name,
      { method: 'POST', body: JSON.stringify(args) + (body === undefined ? '' : '\\u0000' + body) }).then((r) => r.json());
    // Request ids rise for the host's whole life and the page counts from the clock
    // (the JQ tab opened by an earlier test has used some), so these start above it.
    const base = Date.now() + 1000000;
    const endless = post('jq_run', { requestId: base, filter: 'def f: f; f' }, '1');
    setTimeout(() => {
      const next = post('jq_run', { requestId: base + 1, filter: '.a' }, '{"a":[1,2]}');
      Promise.all([endless, next]).then(done, (e) => done(String(e)));
    }, 700);`);
  assert.equal(answers[0].result.superseded, true, JSON.stringify(answers));
  const next = answers[1].result;
  assert.equal(next.superseded, false);
  assert.equal(next.error, null);
  assert.deepEqual(JSON.parse(next.result), [1, 2]);
});

test('localStorage survives a restart, sessionStorage does not', async (h) => {
  await h.driver.executeScript("localStorage.setItem('e2e-local', 'kept'); sessionStorage.setItem('e2e-session', 'gone');");
  await h.quit();
  await sleep(500);
  await h.launch();
  assert.equal(await h.driver.executeScript("return localStorage.getItem('e2e-local')"), 'kept');
  assert.equal(await h.driver.executeScript("return sessionStorage.getItem('e2e-session')"), null);
});

await run(import.meta.url);
