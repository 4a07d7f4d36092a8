// The harness itself: a failing step leaves a PNG of the display, showing the
// window (many colours, not the bare root window's two), in QUILLON_SCREENSHOTS.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));

// Width, height and the number of distinct colours (counted up to `enough`) of
// an 8-bit RGB PNG whose rows are unfiltered, as the harness writes them.
function pngPicture(png, enough) {
  if (!png.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])))
    throw new Error('not a PNG');
  let width = 0, height = 0;
  const data = [];
  for (let at = 8; at < png.length; ) {
    const length = png.readUInt32BE(at);
    const type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2) throw new Error('not 8-bit RGB');
    }
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  if (raw.length !== height * (1 + width * 3)) throw new Error(`pixel data of ${raw.length} bytes for ${width}x${height}`);
  const colours = new Set();
  for (let y = 0; y < height && colours.size < enough; y++) {
    const row = y * (1 + width * 3);
    if (raw[row] !== 0) throw new Error(`row ${y} has filter ${raw[row]}`);
    for (let x = 0; x < width; x++) colours.add(raw.readUIntBE(row + 1 + x * 3, 3));
  }
  return { width, height, colours: colours.size };
}

const out = mkdtempSync(join(tmpdir(), 'quillon-e2e-screens-'));
let failed = false;
try {
  const child = spawnSync(process.execPath, [join(here, 'fixtures', 'failing_step.e2e.mjs')], {
    env: { ...process.env, QUILLON_SCREENSHOTS: out },
    encoding: 'utf8',
    timeout: 300000,
  });
  const log = `${child.stdout}${child.stderr}`;
  const check = (ok, what) => {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) failed = true;
  };
  check(child.status === 1 && log.includes('FAIL a step that fails'), 'the failing step fails its file');
  const file = join(out, 'failing_step-a_step_that_fails.png');
  check(existsSync(file), `the failure left ${file} (made: ${readdirSync(out).join(', ') || 'nothing'})`);
  if (existsSync(file)) {
    const picture = pngPicture(readFileSync(file), 64);
    check(picture.width === 1600 && picture.height === 1000, `the picture is the whole display (${picture.width}x${picture.height})`);
    check(picture.colours >= 64, `the picture shows the window (${picture.colours}+ colours)`);
  }
  if (failed) console.log(log);
} catch (e) {
  failed = true;
  console.log(`FAIL ${e.stack ?? e}`);
} finally {
  rmSync(out, { recursive: true, force: true });
}
console.log(failed ? 'the failure screenshot check failed' : 'all passed');
process.exit(failed ? 1 : 0);
