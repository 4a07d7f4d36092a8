// Keeps the host's copy of a big editor text up to date by replaying the editor's
// own changes there (text_edit), so that after an edit the next parse, check or
// save names the host's copy instead of sending the whole text again.
//
// The copy is trusted only while every change since the editor last had a text
// the host holds has been replayed, and its length matches the editor's; anything
// else drops it and the text is simply sent again.
import { core } from './core';

export interface TextChange {
  /** UTF-16 offset in the text before the change's event. */
  offset: number;
  length: number;
  text: string;
}

interface HostCopy {
  id: number;
  length: number;
}

export interface MirrorClient {
  call<T>(name: string, args: Record<string, unknown>): Promise<T>;
  heldIdFor(text: string): number | null;
  hold(id: number, text: string): void;
  onHold(listener: (id: number, text: string) => void): () => void;
}

export class HostTextMirror {
  private copy: Promise<HostCopy | null> = Promise.resolve(null);
  private settledText: string | null = null;
  private editedSinceSettled = false;

  constructor(private readonly client: MirrorClient) {
    client.onHold((id, text) => {
      // The host now holds what the editor shows (a parse of it, say): follow that copy.
      if (!this.editedSinceSettled && text === this.settledText) this.copy = Promise.resolve({ id, length: text.length });
    });
  }

  /** The editor shows a new text from outside. */
  replaced(text: string): void {
    this.settledText = text;
    this.editedSinceSettled = false;
    // Line breaks other than \n may be normalised by the editor: its offsets would not fit the host's copy.
    const id = text.includes('\r') ? null : this.client.heldIdFor(text);
    this.copy = Promise.resolve(id === null ? null : { id, length: text.length });
  }

  /** The changes of one editor event, all against the text before it. */
  edited(changes: readonly TextChange[]): void {
    this.editedSinceSettled = true;
    // Applied one after another, so from the end backwards: earlier offsets stay valid.
    const edits = [...changes].sort((a, b) => b.offset - a.offset);
    this.copy = this.copy.then((copy) =>
      copy === null
        ? null
        : this.client.call<{ textId?: unknown; length?: unknown }>('text_edit', { textId: copy.id, edits }).then(
            (r) => (typeof r?.textId === 'number' && typeof r.length === 'number' ? { id: r.textId, length: r.length } : null),
            () => null,
          ),
    );
  }

  /** The workspace now holds `text`, the editor's text after the changes so far. */
  settled(text: string): void {
    this.settledText = text;
    this.editedSinceSettled = false;
    this.copy = this.copy.then((c) => {
      if (c === null) return null;
      if (c.length === text.length) {
        this.client.hold(c.id, text);
        return c;
      }
      // The copy went astray: drop it rather than keep replaying edits on it.
      this.client.call('release_text', { textId: c.id }).catch(() => {});
      return null;
    });
  }
}

/** The workspace editor's mirror. */
export const workspaceTextMirror = new HostTextMirror(core);
