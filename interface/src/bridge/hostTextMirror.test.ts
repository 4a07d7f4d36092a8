import { describe, expect, it } from 'vitest';
import { createWorkspaceStore } from '../workspace/workspaceStore';
import { HostTextMirror, type MirrorCalls } from './hostTextMirror';
import type { TextVersion } from './textVersion';

// A host that really applies the edits (and, like the core, consumes the text it edits),
// so the test sees what its copy would hold.
function fakeHost(initial: string) {
  const texts = new Map<number, string>([[1, initial]]);
  let next = 100;
  const calls: MirrorCalls = {
    async editText(version, edits) {
      let text = texts.get(version.id);
      texts.delete(version.id);
      if (text === undefined) throw new Error('The host no longer holds that text.');
      for (const e of edits) text = text.slice(0, e.offset) + e.text + text.slice(e.offset + e.length);
      texts.set(++next, text);
      return { id: next, length: text.length };
    },
    releaseText: (version) => void texts.delete(version.id),
  };
  return { calls, texts };
}

const flush = () => new Promise((r) => setTimeout(r, 0));

// The workspace holding `text` as version 1 in the host, shown by an editor with a mirror.
function mirrorOf(text: string) {
  const host = fakeHost(text);
  const store = createWorkspaceStore(undefined, (version) => host.calls.releaseText(version));
  store.setText(text, { textVersion: { id: 1, length: text.length } });
  const mirror = new HostTextMirror(host.calls, store);
  mirror.replaced(text);
  // The editor's text reaches the workspace as the editor reports it.
  const type = (edits: { offset: number; length: number; text: string }[][], result: string) => {
    for (const changes of edits) mirror.edited(changes);
    mirror.settled(result);
    store.setText(result);
  };
  return { host, store, mirror, type };
}

describe('HostTextMirror', () => {
  it('replays edits on the host copy and gives the workspace its version once the text settles', async () => {
    const { host, store, type } = mirrorOf('[1,2]');
    // One event with two changes against the same text, then a second event.
    type([[{ offset: 1, length: 1, text: '10' }, { offset: 3, length: 1, text: '20' }], [{ offset: 0, length: 0, text: ' ' }]], ' [10,20]');
    await flush();
    const version = store.get().textVersion as TextVersion;
    expect(version.length).toBe(8);
    expect(host.texts.get(version.id)).toBe(' [10,20]');
    expect(host.texts.size).toBe(1);
    expect(store.textArg()).toEqual({ text: ' [10,20]', version });
  });

  it('is idle once the version of the edited text is back with the holder', async () => {
    const { store, mirror, type } = mirrorOf('[1]');
    type([[{ offset: 1, length: 1, text: '2' }]], '[2]');
    expect(store.get().textVersion).toBeNull();
    await mirror.idle();
    expect(store.textArg().version?.length).toBe(3);
  });

  it('keeps no version when the copy does not match the editor text', async () => {
    const { host, store, mirror, type } = mirrorOf('[1]');
    type([[{ offset: 1, length: 1, text: '22' }]], '[2]'); // the editor says otherwise: a change went missing
    await flush();
    expect(store.get().textVersion).toBeNull();
    // The stray copy is released, and later edits are not replayed on it.
    expect(host.texts.size).toBe(0);
    mirror.edited([{ offset: 0, length: 0, text: ' ' }]);
    await flush();
    expect(host.texts.size).toBe(0);
  });

  it('does not replay edits on a text with carriage returns, and releases its version', async () => {
    const { host, store, type } = mirrorOf('[1,\r\n2]');
    type([[{ offset: 0, length: 0, text: ' ' }]], ' [1,\r\n2]');
    await flush();
    expect(store.get().textVersion).toBeNull();
    expect(host.texts.size).toBe(0);
  });

  it('releases the version of a text replaced from outside', async () => {
    const { host, store, mirror } = mirrorOf('[1]');
    store.setText('{}');
    mirror.replaced('{}');
    await flush();
    expect(host.texts.size).toBe(0);
    expect(store.textArg()).toEqual({ text: '{}', version: null });
  });
});
