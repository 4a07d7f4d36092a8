import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { TextArg } from '../bridge/textVersion';
import { onFlushPendingEdits } from '../editor/pendingEdits';
import { fakeCalls, fakeContext } from '../testing/fakeWorkspace';
import type { WorkspaceContext } from './context';
import { useWorkspaceShortcuts } from './useWorkspaceShortcuts';

afterEach(cleanup);

function Shortcuts({ ctx }: { ctx: WorkspaceContext }) {
  useWorkspaceShortcuts(ctx, () => {});
  return null;
}

describe('workspace shortcuts', () => {
  it('hand a huge text the editor has not yet delivered to the action first', async () => {
    const seen: string[] = [];
    const calls = fakeCalls({
      transform: vi.fn(async (_action: string, { text }: TextArg) => {
        seen.push(text ?? '');
        return { changed: false, text: '', notice: 'none' as const, code: '', detail: '' };
      }),
    });
    const { ctx } = fakeContext(calls);
    ctx.store.setText('{"a":1');
    // The editor still holds the last key of the text.
    const removeFlusher = onFlushPendingEdits(() => ctx.store.setText('{"a":1}'));
    render(<Shortcuts ctx={ctx} />);
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'B', ctrlKey: true, shiftKey: true }));
    removeFlusher();
    await vi.waitFor(() => expect(seen).toEqual(['{"a":1}']));
  });
});
