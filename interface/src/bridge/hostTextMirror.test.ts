import { describe, expect, it } from 'vitest';
import { HostTextMirror, type MirrorClient } from './hostTextMirror';

// A host that really applies the edits, so the test sees what its copy would hold.
function fakeHost(initial: Record<number, string>) {
  const texts = new Map(Object.entries(initial).map(([id, t]) => [Number(id), t]));
  let next = 100;
  let held: { id: number; text: string } | null = null;
  const listeners = new Set<(id: number, text: string) => void>();
  const client: MirrorClient = {
    async call<T>(name: string, args: Record<string, unknown>): Promise<T> {
      if (name === 'release_text') {
        texts.delete(args.textId as number);
        return { released: true } as T;
      }
      expect(name).toBe('text_edit');
      let text = texts.get(args.textId as number);
      if (text === undefined) throw new Error('The host no longer holds that text.');
      texts.delete(args.textId as number);
      for (const e of args.edits as { offset: number; length: number; text: string }[])
        text = text.slice(0, e.offset) + e.text + text.slice(e.offset + e.length);
      texts.set(++next, text);
      return { textId: next, length: text.length } as T;
    },
    heldIdFor: (text) => (held && held.text === text ? held.id : null),
    hold: (id, text) => {
      held = { id, text };
      listeners.forEach((l) => l(id, text));
    },
    onHold: (l) => (listeners.add(l), () => listeners.delete(l)),
  };
  return { client, texts, held: () => held, setHeld: (id: number, text: string) => (held = { id, text }) };
}

const flush = () => new Promise((r) => setTimeout(r, 0));

// A host holding `text` as id 1, and a mirror of it that the editor has just replaced.
function mirrorOf(text: string) {
  const host = fakeHost({ 1: text });
  host.setHeld(1, text);
  const mirror = new HostTextMirror(host.client);
  mirror.replaced(text);
  return { host, mirror };
}

describe('HostTextMirror', () => {
  it('replays edits on the held copy and holds the result once the editor text settles', async () => {
    const { host, mirror } = mirrorOf('[1,2]');
    // One event with two changes against the same text, then a second event.
    mirror.edited([{ offset: 1, length: 1, text: '10' }, { offset: 3, length: 1, text: '20' }]);
    mirror.edited([{ offset: 0, length: 0, text: ' ' }]);
    mirror.settled(' [10,20]');
    await flush();
    const held = host.held()!;
    expect(held.text).toBe(' [10,20]');
    expect(host.texts.get(held.id)).toBe(' [10,20]');
  });

  it('holds nothing when the copy does not match the editor text', async () => {
    const { host, mirror } = mirrorOf('[1]');
    mirror.edited([{ offset: 1, length: 1, text: '22' }]);
    mirror.settled('[2]'); // the editor says otherwise: a change went missing
    await flush();
    expect(host.held()!.id).toBe(1);
    // The stray copy is released, and later edits are not replayed on it.
    expect(host.texts.size).toBe(0);
    mirror.edited([{ offset: 0, length: 0, text: ' ' }]);
    await flush();
    expect(host.texts.size).toBe(0);
  });

  it('does not mirror a text the host does not hold, or one with carriage returns', async () => {
    const { host, mirror } = mirrorOf('[1,\r\n2]');
    mirror.edited([{ offset: 0, length: 0, text: ' ' }]);
    mirror.settled(' [1,\r\n2]');
    await flush();
    expect(host.held()!.id).toBe(1);
    expect(host.texts.size).toBe(1);
  });
});
