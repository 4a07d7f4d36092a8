// Drives the real Quillon window: a private Xvfb display, WebKitWebDriver, and
// `quillon --automation` with a throw-away HOME and XDG folders per test file.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, readdirSync, readlinkSync, rmSync, writeFileSync, openSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, basename, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Builder, By, until } from 'selenium-webdriver';
import { xwdToPng } from './xwd_png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const projectRoot = join(here, '..', '..', '..');
export const binary = process.env.QUILLON_BINARY ?? join(projectRoot, 'build', 'host', 'quillon');
export const screenshotDir = process.env.QUILLON_SCREENSHOTS ?? join(projectRoot, 'tests', 'e2e', 'screenshots');
export { By, until };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function freePort() {
  return new Promise((resolve) => {
    const s = createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// Whether process `pid` holds the listening socket of `port`. Another test run can take the
// same free port between our probe and the driver's bind: our driver then exits, and the
// other run's driver answers our /status, so the test would drive the other run's window.
function listensOn(pid, port) {
  const inodes = new Set();
  try {
    for (const fd of readdirSync(`/proc/${pid}/fd`)) {
      try {
        const link = readlinkSync(`/proc/${pid}/fd/${fd}`);
        if (link.startsWith('socket:[')) inodes.add(link.slice(8, -1));
      } catch {}
    }
  } catch {
    return false;
  }
  const hex = ':' + port.toString(16).toUpperCase().padStart(4, '0');
  for (const table of ['/proc/net/tcp', '/proc/net/tcp6']) {
    let lines = [];
    try {
      lines = readFileSync(table, 'utf8').split('\n').slice(1);
    } catch {}
    for (const line of lines) {
      const f = line.trim().split(/\s+/);
      // local address, state 0A (listening), inode
      if (f.length > 9 && f[1].endsWith(hex) && f[3] === '0A' && inodes.has(f[9])) return true;
    }
  }
  return false;
}

// Xvfb picks a free display itself and tells us which through -displayfd. It
// keeps the screen's pixels in `fbdir`/Xvfb_screen0 (an XWD file), which is
// where failure screenshots come from: WebKitWebDriver's own screenshot of
// this window stops answering soon after start, though the page keeps drawing.
async function startDisplay(fbdir) {
  const args = ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-fbdir', fbdir, '-nolisten', 'tcp'];
  const proc = spawn('Xvfb', args, {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const display = await new Promise((resolve, reject) => {
    let text = '';
    proc.stdio[3].on('data', (d) => {
      text += d;
      if (text.includes('\n')) resolve(':' + text.trim());
    });
    proc.on('exit', (code) => reject(new Error(`Xvfb exited with ${code}`)));
    setTimeout(() => reject(new Error('Xvfb did not start')), 10000);
  });
  return { proc, display };
}

// One per test file: the display, the private folders and the driver process.
export class Harness {
  constructor(name) {
    this.name = name;
    this.root = mkdtempSync(join(tmpdir(), `quillon-e2e-${name}-`));
    this.home = join(this.root, 'home');
    this.files = join(this.root, 'files');
    this.framebuffer = join(this.root, 'framebuffer');
    for (const d of [this.home, this.files, this.framebuffer, join(this.home, '.config'), join(this.home, '.local/share'), join(this.home, '.cache')])
      mkdirSync(d, { recursive: true });
  }

  env() {
    return {
      ...process.env,
      HOME: this.home,
      XDG_CONFIG_HOME: join(this.home, '.config'),
      XDG_DATA_HOME: join(this.home, '.local/share'),
      XDG_CACHE_HOME: join(this.home, '.cache'),
      XDG_RUNTIME_DIR: this.root,
      DISPLAY: this.display,
      GTK_A11Y: 'none',
      NO_AT_BRIDGE: '1',
    };
  }

  async start() {
    const { proc, display } = await startDisplay(this.framebuffer);
    this.xvfb = proc;
    this.display = display;
    const log = openSync(join(this.root, 'driver.log'), 'a');
    for (let attempt = 1; ; attempt++) {
      this.port = await freePort();
      this.driverProc = spawn('WebKitWebDriver', [`--port=${this.port}`], { stdio: ['ignore', log, log], env: this.env() });
      if (await this.driverReady()) return;
      this.driverProc.kill();
      if (attempt === 5) throw new Error('WebKitWebDriver did not start');
    }
  }

  // True once our own driver answers on this.port; false when it gave up (its port was taken).
  async driverReady() {
    for (let i = 0; i <= 300; i++) {
      if (this.driverProc.exitCode !== null || this.driverProc.signalCode !== null) return false;
      try {
        const status = await (await fetch(`http://127.0.0.1:${this.port}/status`)).json();
        if (status.value.ready && listensOn(this.driverProc.pid, this.port)) return true;
      } catch {}
      await sleep(100);
    }
    return false;
  }

  // Starts the program (a new session); `args` follow --automation on its command line.
  async launch(args = []) {
    const capabilities = {
      browserName: 'quillon',
      'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] },
    };
    this.driver = await new Builder().usingServer(`http://127.0.0.1:${this.port}`).withCapabilities(capabilities).build();
    await this.driver.manage().setTimeouts({ script: 30000 });
    await this.waitForApp();
    if (!this.firstRun) await this.markFirstRunNoticesSeen();
    return this.driver;
  }

  // A first start shows the guided tour and then the what's-new notice over the page.
  // Unless a test file asks for a first run, they are marked seen once in this HOME and
  // the page loaded again, so no test starts under them.
  async markFirstRunNoticesSeen() {
    const reloading = await this.driver.executeScript(`
      const keys = ['quillon-tour-completed-v3', 'quillon-whats-new-seen-2026-11-07-0.1.8'];
      if (keys.every((k) => localStorage.getItem(k) === 'true')) return false;
      for (const k of keys) localStorage.setItem(k, 'true');
      window.__quillonReloading = true;
      location.reload();
      return true;`);
    if (!reloading) return;
    await this.driver.wait(async () => {
      try {
        return await this.driver.executeScript("return !window.__quillonReloading && !!document.querySelector('#root > *')");
      } catch {
        return false;
      }
    }, 20000);
  }

  async waitForApp() {
    await this.driver.wait(until.elementLocated(By.css('[data-testid="app-ready"], #root > *')), 20000);
  }

  async quit() {
    if (this.driver) {
      try { await this.driver.quit(); } catch {}
      this.driver = null;
    }
  }

  async stop() {
    await this.quit();
    this.driverProc?.kill();
    this.xvfb?.kill();
    if (!process.env.QUILLON_KEEP_E2E) rmSync(this.root, { recursive: true, force: true });
  }

  // Real X input to the Quillon window, for the native menu (WebDriver keys go to the page only).
  xdotool(...args) {
    return execFileSync('xdotool', args, { env: this.env(), encoding: 'utf8', timeout: 10000 }).trim();
  }

  windowId(title = '^Quillon') {
    return this.xdotool('search', '--sync', '--onlyvisible', '--name', title).split('\n')[0];
  }

  keys(windowTitle = '^Quillon', ...keys) {
    const id = this.windowId(windowTitle);
    // Not --sync: while a menu holds the keyboard grab, focus never "changes".
    this.xdotool('windowfocus', id);
    execFileSync('sleep', ['0.2']);
    for (const k of keys) {
      this.xdotool('key', '--clearmodifiers', k);
      // A menu opened by its mnemonic needs a moment before it takes arrow keys.
      execFileSync('sleep', [k.startsWith('alt+') ? '0.5' : '0.15']);
    }
  }

  // Chooses a native menu item: Alt+letter opens the menu with its first item
  // selected, then `downs` moves down (separators are skipped by GTK).
  menu(letter, downs = 0) {
    this.keys(undefined, `alt+${letter}`, ...Array(downs).fill('Down'), 'Return');
  }

  // Closes whatever menu or dialog a failed step may have left open.
  escape() {
    try {
      for (let i = 0; i < 3; i++) this.xdotool('key', 'Escape');
    } catch {}
  }

  typeText(windowTitle, text) {
    const id = this.windowId(windowTitle);
    this.xdotool('windowfocus', '--sync', id);
    this.xdotool('type', '--delay', '20', text);
  }

  // Calls a host command through the page's channel; resolves to {ok, value} or {ok:false, error}.
  invoke(command, args) {
    return this.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       window.__QUILLON_HOST__.invoke(arguments[0], arguments[1]).then(
         (value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error) }));`,
      command, args ?? {});
  }

  // Starts a host command without waiting (for dialogs that the test answers with X input).
  startInvoke(command, args) {
    return this.driver.executeScript(
      `window.__pending = window.__QUILLON_HOST__.invoke(arguments[0], arguments[1]).then(
         (value) => ({ ok: true, value }), (error) => ({ ok: false, error: String(error) })); return true;`,
      command, args ?? {});
  }

  pending() {
    return this.driver.executeAsyncScript(`const done = arguments[arguments.length - 1]; window.__pending.then(done);`);
  }

  // Records every delivery of a host event in window.__events.
  recordEvents(...names) {
    return this.driver.executeScript(
      `window.__events = window.__events || [];
       for (const name of arguments[0]) window.__QUILLON_HOST__.listen(name, (payload) => window.__events.push([name, payload]));`,
      names);
  }

  async events(count, timeout = 5000) {
    await this.driver.wait(async () => (await this.driver.executeScript('return (window.__events || []).length')) >= count, timeout);
    return this.driver.executeScript('return window.__events');
  }

  // The whole display, native dialogs and menus included, as a PNG.
  async screenshot(label) {
    if (!this.xvfb) return;
    try {
      mkdirSync(screenshotDir, { recursive: true });
      const file = join(screenshotDir, `${this.name}-${label.replace(/[^A-Za-z0-9_-]+/g, '_')}.png`);
      writeFileSync(file, xwdToPng(readFileSync(join(this.framebuffer, 'Xvfb_screen0'))));
      console.log(`  screenshot: ${file}`);
    } catch (e) {
      console.log(`  (no screenshot: ${e.message})`);
    }
  }

  file(name, contents) {
    const path = join(this.files, name);
    mkdirSync(dirname(path), { recursive: true });
    if (contents !== undefined) writeFileSync(path, contents);
    return path;
  }
}

// A hung step must fail its own test, not use up the whole file's time.
const TEST_LIMIT_MS = 180000;
function withinTime(promise, ms, name) {
  let timer;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${name}: no answer within ${ms} ms`)), ms);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

// A tiny sequential runner: each test gets the harness; a failure takes a screenshot.
const tests = [];
export function test(name, fn) {
  tests.push({ name, fn });
}

export async function run(fileUrl, { launchArgs = [], firstRun = false } = {}) {
  const name = basename(fileURLToPath(fileUrl)).replace(/\.e2e\.mjs$/, '');
  const h = new Harness(name);
  h.firstRun = firstRun;
  let failed = 0;
  try {
    await h.start();
    await h.launch(typeof launchArgs === 'function' ? launchArgs(h) : launchArgs);
    for (const t of tests) {
      const t0 = Date.now();
      try {
        if (!h.driver) await h.launch(typeof launchArgs === 'function' ? launchArgs(h) : launchArgs);
        await withinTime(t.fn(h), TEST_LIMIT_MS, t.name);
        console.log(`ok   ${t.name} (${Date.now() - t0} ms)`);
      } catch (e) {
        failed++;
        console.log(`FAIL ${t.name} (${Date.now() - t0} ms)\n  ${e.stack ?? e}`);
        await h.screenshot(t.name);
        h.escape();
      }
    }
  } catch (e) {
    failed++;
    console.log(`FAIL setup: ${e.stack ?? e}`);
    await h.screenshot('setup');
  } finally {
    await h.stop();
  }
  console.log(failed ? `${failed} of ${tests.length} failed` : `all ${tests.length} passed`);
  process.exit(failed ? 1 : 0);
}
