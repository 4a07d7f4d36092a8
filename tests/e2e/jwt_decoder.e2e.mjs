// The JWT decoder in the real window: decoding, the claim chips, the error band,
// the size refusal, and nothing kept after leaving.
import assert from 'node:assert/strict';
import { By, test, run } from './lib/harness.mjs';
import { dismissToasts, toasts, waitFor, waitForToast } from './workspace_support.mjs';
import { expectShown, openScreen, pasteInto, textOf, valueOf } from './tool_support.mjs';

const b64url = (value) => Buffer.from(typeof value === 'string' ? value : JSON.stringify(value)).toString('base64url');
const token = (header, payload, signature = 'c2lnbmF0dXJl') => `${b64url(header)}.${b64url(payload)}.${signature}`;

test('a token pasted with Bearer in front decodes into header, payload, signature and claim times', async (h) => {
  await openScreen(h, '/jwt-decoder', 'jwt-decoder');
  assert.equal(await textOf(h, 'jwt-header'), '\u2014');
  const expired = Math.floor(Date.now() / 1000) - 60;
  const jwt = token({ alg: 'HS256', typ: 'JWT' }, { sub: '42', iat: 1700000000, exp: expired });
  await pasteInto(h, 'jwt-token', 'bEaReR  ' + jwt);
  await expectShown(h, 'jwt-header', '{\n  "alg": "HS256",\n  "typ": "JWT"\n}');
  assert.equal(await textOf(h, 'jwt-payload'), `{\n  "sub": "42",\n  "iat": 1700000000,\n  "exp": ${expired}\n}`);
  assert.equal(await textOf(h, 'jwt-signature'), 'c2lnbmF0dXJl');
  assert.equal(await textOf(h, 'jwt-claim-iat'), 'iat2023-11-14T22:13:20.000Z');
  const exp = await textOf(h, 'jwt-claim-exp');
  assert.equal(exp, `exp${new Date(expired * 1000).toISOString()} \u00b7 expired`);
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=jwt-claim-exp]').className"), 'qn-jwt-chip expired');
  assert.equal(await textOf(h, 'jwt-error'), null);
});

test('typing decodes on every change; bad tokens show one red message and no toast', async (h) => {
  await openScreen(h, '/jwt-decoder', 'jwt-decoder');
  await pasteInto(h, 'jwt-token', '');
  const field = await h.driver.findElement(By.css('[data-testid=jwt-token]'));
  await field.sendKeys('abc.def');
  await expectShown(h, 'jwt-error', 'Invalid JWT: expected header.payload.signature');
  assert.equal(await textOf(h, 'jwt-payload'), '\u2014');
  for (const [text, message] of [
    ['!!!.' + b64url({ a: 1 }) + '.sig', 'Invalid JWT header (not Base64URL JSON)'],
    [b64url('{"alg"') + '.' + b64url({ a: 1 }) + '.sig', 'Invalid JWT header (not Base64URL JSON)'],
    [b64url([1]) + '.' + b64url({ a: 1 }) + '.sig', 'Invalid JWT header: expected a JSON object'],
    [b64url({ alg: 'none' }) + '.' + b64url('null') + '.sig', 'Invalid JWT payload: expected a JSON object'],
    [token({ alg: 'none' }, { a: 1 }, ''), 'Invalid JWT: expected header.payload.signature'],
  ]) {
    await pasteInto(h, 'jwt-token', text);
    await expectShown(h, 'jwt-error', message);
  }
  assert.deepEqual(await toasts(h), []);
  // A valid token clears the message.
  await pasteInto(h, 'jwt-token', token({ alg: 'none' }, { nbf: '4102444800' }));
  await expectShown(h, 'jwt-claim-nbf', 'nbf2100-01-01T00:00:00.000Z \u00b7 not yet valid');
  assert.equal(await textOf(h, 'jwt-error'), null);
});

test('a paste over 32 KB is refused with the toast and the field keeps its text; 32 KB exactly is taken', async (h) => {
  await openScreen(h, '/jwt-decoder', 'jwt-decoder');
  const kept = token({ alg: 'none' }, { a: 1 });
  await pasteInto(h, 'jwt-token', kept);
  await expectShown(h, 'jwt-payload', '{\n  "a": 1\n}');
  await pasteInto(h, 'jwt-token', 'x'.repeat(32769));
  await waitForToast(h, /^Token is too large\. Max paste size is 32 KB\.$/);
  await waitFor(h, "return document.querySelector('[data-testid=jwt-token]').value === arguments[0]", 5000, kept);
  await dismissToasts(h);
  await pasteInto(h, 'jwt-token', 'x'.repeat(32768));
  await expectShown(h, 'jwt-error', 'Invalid JWT: expected header.payload.signature');
  assert.equal((await valueOf(h, 'jwt-token')).length, 32768);
  assert.deepEqual(await toasts(h), []);
});

test('leaving the screen discards the token', async (h) => {
  await openScreen(h, '/jwt-decoder', 'jwt-decoder');
  await pasteInto(h, 'jwt-token', token({ alg: 'none' }, { a: 1 }));
  await expectShown(h, 'jwt-payload', '{\n  "a": 1\n}');
  await openScreen(h, '/encoder-decoder', 'encoder-decoder');
  await openScreen(h, '/jwt-decoder', 'jwt-decoder');
  assert.equal(await valueOf(h, 'jwt-token'), '');
  assert.equal(await textOf(h, 'jwt-payload'), '\u2014');
});

await run(import.meta.url);
