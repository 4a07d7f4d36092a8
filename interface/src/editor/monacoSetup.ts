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
import EditorWorker from 'monaco-editor/editor/editor.worker?worker';
import JsonWorker from 'monaco-editor/languages/features/json/json.worker?worker';
import { defineEditorThemes } from './editorThemes';

(self as unknown as { MonacoEnvironment: monaco.Environment }).MonacoEnvironment = {
  getWorker(_moduleId: string, label: string) {
    return label === 'json' ? new JsonWorker() : new EditorWorker();
  },
};

defineEditorThemes(monaco);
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
