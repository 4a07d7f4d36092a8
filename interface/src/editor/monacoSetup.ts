// The code editor component, bundled with the program: never fetched from the network.
// Imported lazily (its own chunk), so screens draw before it has loaded.
import * as monaco from 'monaco-editor/editor';
import 'monaco-editor/features/register.all';
import * as json from 'monaco-editor/languages/features/json/register';
import 'monaco-editor/languages/definitions/typescript/register';
import 'monaco-editor/languages/definitions/php/register';
import 'monaco-editor/languages/definitions/python/register';
import 'monaco-editor/languages/definitions/go/register';
import 'monaco-editor/languages/definitions/java/register';
import 'monaco-editor/languages/definitions/csharp/register';
import 'monaco-editor/languages/definitions/rust/register';
import 'monaco-editor/languages/definitions/kotlin/register';
import 'monaco-editor/languages/definitions/swift/register';
import editorWorkerUrl from 'monaco-editor/editor/editor.worker?worker&url';
import jsonWorkerUrl from 'monaco-editor/languages/features/json/json.worker?worker&url';
import { RedoCommand, UndoCommand } from 'monaco-editor/editor/browser/editorExtensions';
import { defineEditorThemes } from './editorThemes';
import { measuredBuffer } from './arrivingBuffer';
import { setBufferBuilder } from './arrivingText';

// The window refuses workers started from app:// addresses, but runs them from blob:
// addresses; each worker bundle is self-contained, so its text is started from a blob.
async function startWorker(url: string): Promise<Worker> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`Could not load the editor worker ${url}`);
  const blob = new Blob([await response.text()], { type: 'text/javascript' });
  return new Worker(URL.createObjectURL(blob), { type: 'module' });
}

(self as unknown as { MonacoEnvironment: monaco.Environment }).MonacoEnvironment = {
  getWorker(_moduleId: string, label: string) {
    return startWorker(label === 'json' ? jsonWorkerUrl : editorWorkerUrl);
  },
};

defineEditorThemes(monaco);
setBufferBuilder(measuredBuffer);
json.jsonDefaults.setDiagnosticsOptions({ validate: true, allowComments: false, trailingCommas: 'error' });

let validating = true;
/** The syntax markers cost a full pass per edit; a huge text goes without them. */
export function setJsonValidation(on: boolean): void {
  if (on === validating) return;
  validating = on;
  json.jsonDefaults.setDiagnosticsOptions({ validate: on, allowComments: false, trailingCommas: 'error' });
}

export { monaco };
export type Monaco = typeof monaco;

/** A pane's own Undo and Redo, tried before the editor's: each answers whether it acted. */
export interface PaneHistory {
  undo(): boolean;
  redo(): boolean;
}
const histories = new Set<PaneHistory>();
// Above the editor's own implementations, so every Undo (keys, menu, commands) asks first.
UndoCommand.addImplementation(20000, 'quillon-whole-text', () => [...histories].some((history) => history.undo()));
RedoCommand.addImplementation(20000, 'quillon-whole-text', () => [...histories].some((history) => history.redo()));

export function addPaneHistory(history: PaneHistory): () => void {
  histories.add(history);
  return () => histories.delete(history);
}
