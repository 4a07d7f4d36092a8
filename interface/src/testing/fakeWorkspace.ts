// A workspace context for unit tests: a fresh store, scripted core answers, recorded
// notifications, a fake clipboard and a scripted bridge.
import { vi } from 'vitest';
import { DesktopBridge } from '../bridge/DesktopBridge';
import type { WorkspaceContext } from '../workspace/context';
import { ParseFailure, type DocumentCalls } from '../workspace/documentCalls';
import { createWorkspaceStore } from '../workspace/workspaceStore';
import type { TextArg } from '../bridge/textVersion';

export type Shown = [kind: string, message: unknown];

export function fakeCalls(overrides: Partial<DocumentCalls> = {}): DocumentCalls {
  let nextId = 1;
  return {
    parseDocument: vi.fn(async ({ text }: TextArg) => {
      if (text.includes('bad')) throw new ParseFailure('Unexpected token at line 1', 2);
      return { id: nextId++, durationMs: 3, summary: { kind: 'object' } };
    }),
    releaseDocument: vi.fn(async () => {}),
    editText: vi.fn(async () => null),
    releaseText: vi.fn(),
    validate: vi.fn(async () => ({ ok: true, markup: false })),
    transform: vi.fn(async (_action, { text }: TextArg) => ({
      changed: true,
      text: `[${text}]`,
      notice: 'success' as const,
      code: 'formatted',
      detail: '',
    })),
    repair: vi.fn(async ({ text }: TextArg) =>
      text.trim() === ''
        ? { status: 'empty' as const, fixed: '', success: false, changes: [] }
        : { status: 'failed' as const, fixed: text, success: false, changes: ['Could not fix automatically'] },
    ),
    importText: vi.fn(async ({ text }: TextArg) => ({ json: text, convertedFrom: null, successMessage: 'JSON file loaded' })),
    saveExport: vi.fn(async (_format, name: string) => `/home/ada/${name}`),
    ...overrides,
  };
}

export function fakeContext(calls: DocumentCalls = fakeCalls(), bridge: Partial<typeof DesktopBridge> = {}) {
  const shown: Shown[] = [];
  const record = (kind: string) => (message: unknown) => void shown.push([kind, message]);
  let clipboardText = '';
  const ctx: WorkspaceContext = {
    store: createWorkspaceStore(undefined, (version) => calls.releaseText(version)),
    calls,
    notify: { info: record('info'), warning: record('warning'), error: record('error'), success: record('success') },
    bridge: { ...DesktopBridge, setWindowTitle: vi.fn(async () => {}), ...bridge },
    clipboard: {
      readText: vi.fn(async () => clipboardText),
      writeText: vi.fn(async (text: string) => {
        clipboardText = text;
      }),
    },
  };
  return {
    ctx,
    shown,
    setClipboard(text: string) {
      clipboardText = text;
    },
    /** The texts of the notifications shown so far (elements as their first text). */
    messages(): string[] {
      return shown.map(([kind, message]) => `${kind}: ${typeof message === 'string' ? message : '(element)'}`);
    },
  };
}
