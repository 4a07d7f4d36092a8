import { describe, expect, it, vi } from 'vitest';
import { fakeCalls, fakeContext } from '../testing/fakeWorkspace';
import { onCloseRequested } from './closeGuard';

function closing(choice: string, saveTo: string | null = '/d/a.json') {
  const commands: string[] = [];
  const env = fakeContext(fakeCalls(), {
    callCommand: vi.fn(async (command: string) => {
      commands.push(command);
      return command === 'ask_unsaved_changes' ? choice : null;
    }) as never,
    saveAs: vi.fn(async () => saveTo),
  });
  return { ...env, commands };
}

describe('closing with unsaved work', () => {
  it('closes at once when nothing is unsaved', async () => {
    const env = closing('cancel');
    await onCloseRequested(env.ctx);
    expect(env.commands).toEqual(['close_window']);
  });

  it.each([
    ['cancel', null, ['ask_unsaved_changes']],
    ['discard', null, ['ask_unsaved_changes', 'close_window']],
    ['save', '/d/a.json', ['ask_unsaved_changes', 'close_window']],
    ['save', null, ['ask_unsaved_changes']],
  ])('%s (save dialog answers %s)', async (choice, saveTo, commands) => {
    const env = closing(choice, saveTo);
    env.ctx.store.setText('{"work":1}');
    await onCloseRequested(env.ctx);
    expect(env.commands).toEqual(commands);
  });
});
