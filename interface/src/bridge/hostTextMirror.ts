// Keeps the host's copy of a big editor text up to date by replaying the editor's own
// changes there (text_edit), so that after an edit the text keeps a version and the next
// parse, check or save names it instead of sending the whole text again.
//
// The holder (the workspace) owns the text's version. The first edit after the text got
// a version takes it over: text_edit consumes it and answers the edited text's version,
// which goes back to the holder once the editor's text settles and its length matches.
// Anything else drops the copy and the text is simply sent again.
import type { TextVersion } from './textVersion';

export interface TextChange {
  /** UTF-16 offset in the text before the change's event. */
  offset: number;
  length: number;
  text: string;
}

/** What the mirror edits in the host; text_edit consumes the version it is given. */
export interface MirrorCalls {
  editText(version: TextVersion, edits: readonly TextChange[]): Promise<TextVersion | null>;
  releaseText(version: TextVersion): void;
}

/** Who holds the text's version (the workspace store). */
export interface VersionHolder {
  takeVersion(): TextVersion | null;
  adoptVersion(text: string, version: TextVersion): void;
}

export class HostTextMirror {
  /** The copy being edited, once edits began; null when there is none. */
  private copy: Promise<TextVersion | null> = Promise.resolve(null);
  /** Editor events so far: a settled text knows whether edits came after it. */
  private edits = 0;
  /** The editor's text holds line breaks other than \n, which the editor may normalise. */
  private offsetsUnsafe = false;

  constructor(
    private readonly calls: MirrorCalls,
    private readonly holder: VersionHolder,
  ) {}

  /** The editor shows a new text from outside: a copy still being edited is of no use. */
  replaced(text: string): void {
    // Its offsets would not fit the host's copy.
    this.offsetsUnsafe = text.includes('\r');
    this.copy = this.copy.then((copy) => {
      if (copy) this.calls.releaseText(copy);
      return null;
    });
  }

  /** The changes of one editor event, all against the text before it. */
  edited(changes: readonly TextChange[]): void {
    this.edits++;
    const taken = this.holder.takeVersion();
    const unsafe = this.offsetsUnsafe;
    // Applied one after another, so from the end backwards: earlier offsets stay valid.
    const edits = [...changes].sort((a, b) => b.offset - a.offset);
    this.copy = this.copy.then((copy) => {
      const base = copy ?? taken;
      if (copy && taken) this.calls.releaseText(taken);
      if (base === null) return null;
      if (unsafe) {
        this.calls.releaseText(base);
        return null;
      }
      return this.calls.editText(base, edits).catch(() => null);
    });
  }

  /**
   * Settles once the host's copy has caught up with the edits so far (its version handed
   * back to the holder, or dropped): a call made after it names the text instead of
   * sending it again.
   */
  idle(): Promise<void> {
    return this.copy.then(() => undefined);
  }

  /** The editor's text after the changes so far; the holder now has it as its text. */
  settled(text: string): void {
    const edits = this.edits;
    this.copy = this.copy.then((copy) => {
      // Edited on meanwhile: the copy goes on to the next edits.
      if (copy === null || this.edits !== edits) return copy;
      // A copy that went astray is dropped rather than edited on.
      if (copy.length === text.length) this.holder.adoptVersion(text, copy);
      else this.calls.releaseText(copy);
      return null;
    });
  }
}
