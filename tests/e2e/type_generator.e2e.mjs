// The type generator in the real window: declarations in two languages, Copy, the
// last sample that parsed, its error toasts, and nothing kept after leaving.
import assert from 'node:assert/strict';
import { test, run } from './lib/harness.mjs';
import { click, dismissToasts, waitForToast } from './workspace_support.mjs';
import { clipboardText, editorLines, editorReady, expectShown, openScreen, pasteIntoEditor, textOf } from './tool_support.mjs';

const SOURCE = '[data-testid=types-source]';
const SAMPLE = '{"name":"a","age":3,"tags":["x"],"address":{"city":"b"},"nick":null}';

async function expectOutput(h, expected) {
  await h.driver.wait(async () => (await editorLines(h, 'types-output')) === expected, 10000).catch(async (e) => {
    throw new Error(`${e.message}\n  output: ${JSON.stringify(await editorLines(h, 'types-output'))}`);
  });
}

test('Generate writes the declarations in TypeScript and in Go; Copy copies them and says Copied', async (h) => {
  await openScreen(h, '/json-types', 'type-generator');
  await editorReady(h, 'types-source');
  await editorReady(h, 'types-output');
  assert.equal(await editorLines(h, 'types-source'), '{}');
  assert.equal(await editorLines(h, 'types-output'), '// TypeScript types will appear here');
  await pasteIntoEditor(h, SOURCE, SAMPLE);
  await click(h, 'types-generate');
  const typescript = [
    'export interface RootAddress {',
    '  city: string;',
    '}',
    '',
    'export interface Root {',
    '  name: string;',
    '  age: number;',
    '  tags: string[];',
    '  address: RootAddress;',
    '  nick?: null;',
    '}',
  ].join('\n');
  await expectOutput(h, typescript);
  await click(h, 'types-copy');
  await expectShown(h, 'types-copy', 'Copied');
  assert.equal(await clipboardText(h), typescript);
  await expectShown(h, 'types-copy', 'Copy', 5000);

  // Another language changes the title, not the output, until Generate.
  await click(h, 'types-language');
  await click(h, 'types-language-go');
  assert.equal(await textOf(h, 'types-output-title'), 'Go Types');
  assert.equal(await editorLines(h, 'types-output'), typescript);
  await click(h, 'types-generate');
  await h.driver.wait(async () => (await editorLines(h, 'types-output')).startsWith('package main\n\ntype Root struct {'), 10000);
  await click(h, 'types-copy');
  await expectShown(h, 'types-copy', 'Copied');
  const go = await clipboardText(h);
  assert.match(go, /^package main\n\ntype Root struct \{\n\tName string `json:"name"`\n\tAge int `json:"age"`\n/);
  assert.match(go, /\tNick interface\{\} `json:"nick"`\n/);
});

test('no sample says so; an unparsable one says so; Generate then uses the last sample that parsed', async (h) => {
  await openScreen(h, '/json-types', 'type-generator');
  await editorReady(h, 'types-source');
  await click(h, 'types-generate');
  await waitForToast(h, /^Please load valid JSON first$/);
  await dismissToasts(h);
  await pasteIntoEditor(h, SOURCE, '{"a": ');
  await click(h, 'types-generate');
  await waitForToast(h, /^Invalid JSON\. Please check your JSON syntax\.$/);
  await dismissToasts(h);
  await pasteIntoEditor(h, SOURCE, '[1, 2]');
  await click(h, 'types-generate');
  await expectOutput(h, 'export type Root = number[];');
  await pasteIntoEditor(h, SOURCE, '[1, 2');
  await h.driver.executeScript(`const el = document.querySelector('[data-testid=types-root-name]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, 'Numbers');
    el.dispatchEvent(new Event('input', { bubbles: true }));`);
  await click(h, 'types-generate');
  await expectOutput(h, 'export type Numbers = number[];');
});

test('leaving the screen discards the sample, the output and the choices', async (h) => {
  await openScreen(h, '/json-types', 'type-generator');
  await editorReady(h, 'types-source');
  await pasteIntoEditor(h, SOURCE, '5');
  await click(h, 'types-language');
  await click(h, 'types-language-php');
  await click(h, 'types-generate');
  await h.driver.wait(async () => (await editorLines(h, 'types-output')).startsWith('<?php'), 10000);
  await openScreen(h, '/json-types', 'type-generator');
  await editorReady(h, 'types-output');
  assert.equal(await editorLines(h, 'types-output'), '// TypeScript types will appear here');
  assert.equal(await editorLines(h, 'types-source'), '{}');
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=types-root-name]').value"), 'Root');
  assert.equal(await textOf(h, 'types-copy'), null);
});

await run(import.meta.url);
