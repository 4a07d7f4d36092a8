// The schema tools in the real window: validation with its status line, errors panel and
// banner, unparsable texts, the stored Check formats switch, Generate Schema, the library,
// mock rows, imports into both panes, a million-deep document, and nothing but the switch
// kept after leaving.
import assert from 'node:assert/strict';
import { By, test, run } from './lib/harness.mjs';
import { click, dismissToasts, waitFor, waitForToast } from './workspace_support.mjs';
import { editorLines, editorReady, expectPanelRows, expectShown, openScreen, panelRows, pasteIntoEditor, textOf } from './tool_support.mjs';

const DATA = '[data-testid=schema-data-editor]';
const SCHEMA = '[data-testid=schema-schema-editor]';

const errors = (h) => panelRows(h, 'schema-error');
const expectErrors = (h, expected) => expectPanelRows(h, 'schema-error', expected);

async function openSchema(h) {
  await openScreen(h, '/json-schema', 'schema-screen');
  await editorReady(h, 'schema-data-editor');
  await editorReady(h, 'schema-schema-editor');
}

async function showTab(h, tab, editors) {
  await click(h, `schema-tab-${tab}`);
  for (const id of editors) await editorReady(h, id);
}

// A file made in the page (too big to pass through the driver comfortably).
function chooseFileOf(h, input, name, make) {
  return h.driver.executeScript(
    `const input = document.querySelector('[data-testid="' + arguments[0] + '"]');
     const files = new DataTransfer();
     files.items.add(new File([${make}], arguments[1]));
     input.files = files.files;
     input.dispatchEvent(new Event('change', { bubbles: true }));`,
    input,
    name,
  );
}

const disabled = (h, id) => h.driver.executeScript(`return document.querySelector('[data-testid="${id}"]').disabled`);

// The chooser hands over a file the way the page's file field does.
function chooseFile(h, input, name, text) {
  return h.driver.executeScript(
    `const input = document.querySelector('[data-testid="' + arguments[0] + '"]');
     const files = new DataTransfer();
     files.items.add(new File([arguments[2]], arguments[1]));
     input.files = files.files;
     input.dispatchEvent(new Event('change', { bubbles: true }));`,
    input,
    name,
    text,
  );
}

test('validation: the status line counts the errors, the panel lists them in order, and valid data shows the banner', async (h) => {
  await openSchema(h);
  await expectShown(h, 'schema-status-hint', 'Enter JSON and Schema to validate');
  assert.equal(await textOf(h, 'schema-status-text'), null);
  await pasteIntoEditor(h, DATA, '{"a":"x","c":1}');
  await pasteIntoEditor(
    h,
    SCHEMA,
    '{"type":"object","required":["a","b"],"properties":{"a":{"type":"number"}},"additionalProperties":false}',
  );
  await expectShown(h, 'schema-status-text', '3 errors found');
  await expectErrors(h, [
    'root | Missing required property "b"',
    'a | Expected type number, got string',
    'root | Additional property "c" is not allowed',
  ]);
  assert.equal(await textOf(h, 'schema-status-hint'), null);
  assert.equal(await textOf(h, 'schema-valid-banner'), null);

  // The panel drags taller from its header and collapses.
  const listHeight = () => h.driver.executeScript("return document.querySelector('[data-testid=schema-errors-list]').style.height");
  assert.equal(await listHeight(), '152px');
  const header = await h.driver.findElement(By.css('[data-testid=schema-errors-header]'));
  const box = await header.getRect();
  const y = Math.round(box.y + box.height / 2);
  await h.driver.actions().move({ origin: header }).press().move({ x: Math.round(box.x + 40), y: y - 450 }).release().perform();
  assert.equal(await listHeight(), '560px');
  await click(h, 'schema-errors-collapse');
  await waitFor(h, "return document.querySelector('[data-testid=schema-errors-list]').getBoundingClientRect().height === 0");
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=schema-errors-collapse]').title"), 'Expand');
  await click(h, 'schema-errors-collapse');

  // 450 errors: the first ones come with the answer, the rest are fetched as they scroll into view.
  await pasteIntoEditor(h, DATA, JSON.stringify(Array.from({ length: 450 }, (_, i) => i)));
  await pasteIntoEditor(h, SCHEMA, '{"items":{"type":"string"}}');
  await expectShown(h, 'schema-status-text', '450 errors found');
  await h.driver.executeScript("const list = document.querySelector('[data-testid=schema-errors-list]'); list.scrollTop = list.scrollHeight;");
  await waitFor(
    h,
    "return [...document.querySelectorAll('[data-testid=schema-error]')].some((row) => row.textContent === 'root[449]Expected type string, got number')",
  );

  await pasteIntoEditor(h, DATA, '5');
  await pasteIntoEditor(h, SCHEMA, '{"type":"integer","minimum":10,"multipleOf":3}');
  await expectShown(h, 'schema-status-text', '2 errors found');
  await expectErrors(h, ['root | Value must be >= 10', 'root | Value must be a multiple of 3']);

  await pasteIntoEditor(h, DATA, '12');
  await expectShown(h, 'schema-status-text', 'Valid JSON');
  await expectShown(h, 'schema-valid-banner', 'JSON is valid according to the schema!');
  assert.equal(await textOf(h, 'schema-errors-panel'), null);

  await pasteIntoEditor(h, DATA, 'null');
  await pasteIntoEditor(h, SCHEMA, '{"type":"string"}');
  await expectShown(h, 'schema-status-text', '1 error found');
  await expectErrors(h, ['root | Expected type string, got null']);
});

test('unparsable texts are marked, give their single error and cannot be formatted; Format indents a good one', async (h) => {
  await openSchema(h);
  await pasteIntoEditor(h, SCHEMA, '{"type":"object"}');
  await pasteIntoEditor(h, DATA, '{"a":');
  await expectShown(h, 'schema-data-invalid', 'Invalid JSON');
  await expectShown(h, 'schema-status-text', '1 error found');
  await expectErrors(h, ['root | Invalid JSON: Cannot parse the JSON content']);
  assert.equal(await disabled(h, 'schema-data-format'), true);
  assert.equal(await textOf(h, 'schema-schema-invalid'), null);

  await pasteIntoEditor(h, DATA, '{"a":[1,2]}');
  await pasteIntoEditor(h, SCHEMA, 'null');
  await expectShown(h, 'schema-schema-invalid', 'Invalid Schema');
  await expectErrors(h, ['schema | Invalid Schema: Cannot parse the JSON schema']);
  assert.equal(await textOf(h, 'schema-data-invalid'), null);
  assert.equal(await disabled(h, 'schema-schema-format'), true);

  // A pattern the regular expression engine refuses is an error at the value, not a failure.
  await pasteIntoEditor(h, SCHEMA, '{"properties":{"a":{"pattern":"(["}}}');
  await waitFor(h, "return !document.querySelector('[data-testid=schema-schema-invalid]')");
  await expectShown(h, 'schema-status-text', 'Valid JSON');
  await pasteIntoEditor(h, DATA, '{"a":"x"}');
  await expectErrors(h, ['a | Invalid regex pattern in schema']);

  await click(h, 'schema-data-format');
  await h.driver.wait(async () => (await editorLines(h, 'schema-data-editor')) === '{\n  "a": "x"\n}', 10000);
});

test('Check formats is off at first, checks format when on, and stays on after leaving; the texts do not', async (h) => {
  await openSchema(h);
  const switchOn = () => h.driver.executeScript("return document.querySelector('[data-testid=schema-check-formats]').checked");
  assert.equal(await switchOn(), false);
  await pasteIntoEditor(h, DATA, '{"at":"2023-02-29","mail":"ada@example.org"}');
  await pasteIntoEditor(h, SCHEMA, '{"properties":{"at":{"format":"date"},"mail":{"format":"email"}}}');
  await expectShown(h, 'schema-status-text', 'Valid JSON');
  await click(h, 'schema-check-formats');
  await expectShown(h, 'schema-status-text', '1 error found');
  await expectErrors(h, ['at | String must be a valid date']);
  assert.equal(await h.driver.executeScript("return localStorage.getItem('quillon-schema-check-formats')"), 'true');

  await openSchema(h);
  assert.equal(await switchOn(), true);
  assert.equal(await editorLines(h, 'schema-data-editor'), '');
  await expectShown(h, 'schema-status-hint', 'Enter JSON and Schema to validate');
  await click(h, 'schema-check-formats');
  assert.equal(await h.driver.executeScript("return localStorage.getItem('quillon-schema-check-formats')"), 'false');
});

test('Generate Schema writes the schema the Validate tab then uses; the library loads a schema and stays', async (h) => {
  await openSchema(h);
  await showTab(h, 'generate', ['schema-data-editor', 'schema-generated-editor']);
  await pasteIntoEditor(h, DATA, '{"a":');
  await expectShown(h, 'schema-data-invalid', 'Invalid JSON');
  assert.equal(await disabled(h, 'schema-generate'), true);
  await pasteIntoEditor(h, DATA, '{"id":1,"tags":["x"],"gone":null}');
  await waitFor(h, "return !document.querySelector('[data-testid=schema-generate]').disabled");
  await click(h, 'schema-generate');
  await h.driver.wait(async () => (await editorLines(h, 'schema-generated-editor'))?.startsWith('{\n  "type": "object",\n  "properties": {\n    "id": {'), 10000);
  const generated = await editorLines(h, 'schema-generated-editor');
  assert.match(generated, /"required": \[\n {4}"id",\n {4}"tags"\n {2}\]/);
  assert.doesNotMatch(generated, /gone/);

  await showTab(h, 'validate', ['schema-data-editor', 'schema-schema-editor']);
  await expectShown(h, 'schema-status-text', 'Valid JSON');

  await showTab(h, 'library', []);
  await waitFor(h, "return document.querySelectorAll('[data-testid=schema-library-card]').length === 7");
  const headings = await h.driver.executeScript(
    "return Array.from(document.querySelectorAll('.qn-schema-category-title')).map((el) => el.textContent)",
  );
  assert.deepEqual(headings, ['AWS', 'Google Cloud', 'Stripe', 'Common']);
  await h.driver.executeScript(
    "Array.from(document.querySelectorAll('[data-testid=schema-library-card]')).find((el) => el.textContent.startsWith('AWS S3 Bucket')).click()",
  );
  assert.notEqual(await textOf(h, 'schema-library'), null);
  await showTab(h, 'validate', ['schema-schema-editor']);
  await waitFor(h, "return document.querySelector('[data-testid=schema-schema-editor]').textContent.includes('BucketName')");
  await expectShown(h, 'schema-status-text', '2 errors found');
  await expectErrors(h, ['root | Missing required property "BucketName"', 'root | Missing required property "Region"']);
});

test('mock rows come from the schema with the row count and seed; a schema that is not one is refused', async (h) => {
  await openSchema(h);
  await showTab(h, 'mock', ['schema-mock-schema-editor', 'schema-rows-editor']);
  await pasteIntoEditor(h, '[data-testid=schema-mock-schema-editor]', '{"type":"object","required":["id","name"],"properties":{"id":{"type":"integer"},"name":{"type":"string"}}}');
  await h.driver.executeScript(
    `const el = document.querySelector('[data-testid=schema-mock-rows]');
     const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
     set.call(el, '2'); el.dispatchEvent(new Event('input', { bubbles: true }));`,
  );
  await waitFor(h, "return !document.querySelector('[data-testid=schema-mock-generate]').disabled");
  await click(h, 'schema-mock-generate');
  await h.driver.wait(async () => /"name": "users_name_\d+"/.test((await editorLines(h, 'schema-rows-editor')) ?? ''), 10000);
  const first = await editorLines(h, 'schema-rows-editor');
  assert.equal((first.match(/"id": \d+/g) ?? []).length, 2);
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=schema-mock-generate]').textContent"), 'Generate');
  // The same seed gives the same rows.
  await click(h, 'schema-mock-generate');
  await waitFor(h, "return document.querySelector('[data-testid=schema-mock-generate]').textContent === 'Generate'");
  assert.equal(await editorLines(h, 'schema-rows-editor'), first);

  await pasteIntoEditor(h, '[data-testid=schema-mock-schema-editor]', '5');
  await click(h, 'schema-mock-generate');
  await waitForToast(h, /^Provide a valid schema first$/);
  await dismissToasts(h);
  await pasteIntoEditor(h, '[data-testid=schema-mock-schema-editor]', '{"type":');
  await expectShown(h, 'schema-mock-schema-invalid', 'Invalid Schema');
  assert.equal(await disabled(h, 'schema-mock-generate'), true);
});

test('a YAML file imports into the data as JSON; a schema file goes in unchanged', async (h) => {
  await openSchema(h);
  await chooseFile(h, 'schema-data-import-input', 'data.yaml', 'name: Ada\nage: 36\n');
  await waitFor(h, "return document.querySelector('[data-testid=schema-data-editor]').textContent.includes('Ada')");
  await chooseFile(h, 'schema-schema-import-input', 'person.json', '{"required": ["name", "email"]}');
  await h.driver.wait(async () => (await editorLines(h, 'schema-schema-editor')) === '{"required": ["name", "email"]}', 10000);
  await expectShown(h, 'schema-status-text', '1 error found');
  await expectErrors(h, ['root | Missing required property "email"']);
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=schema-schema-import-input]').accept"), '.json,application/json');

  await chooseFile(h, 'schema-data-import-input', 'bad.yaml', 'a: [1,\n');
  await waitFor(h, "return !!document.querySelector('.Toastify__toast')");
  await expectShown(h, 'schema-data-invalid', 'Invalid JSON');
});

test('a million-deep document validates and the window keeps answering', async (h) => {
  await openSchema(h);
  await pasteIntoEditor(h, SCHEMA, '{"type":"array","items":{"type":"string"}}');
  await chooseFileOf(h, 'schema-data-import-input', 'deep.json', "'['.repeat(1000000) + ']'.repeat(1000000)");
  await expectShown(h, 'schema-status-text', '1 error found', 60000);
  await expectErrors(h, ['root[0] | Expected type string, got array']);
  await showTab(h, 'library', []);
  await waitFor(h, "return document.querySelectorAll('[data-testid=schema-library-card]').length === 7", 20000);
});

await run(import.meta.url);
