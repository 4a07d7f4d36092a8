// The versions under which the host holds the two sides' texts. A comparison names a
// side by its version while the text is the one the host holds; an editor's own edits
// are replayed on the host's copy (see HostTextMirror), so typing in one side sends the
// edit, not the side, and never the other side.
import type { VersionHolder } from '../../bridge/hostTextMirror';
import { textArg, type TextArg, type TextVersion } from '../../bridge/textVersion';

export type Side = 'left' | 'right';

export interface VersionCalls {
  release(version: TextVersion): void;
}

interface Held {
  text: string;
  version: TextVersion;
}

export class SideVersions {
  private held: Record<Side, Held | null> = { left: null, right: null };
  private latest: Record<Side, string> = { left: '', right: '' };
  /** Edit events of each side's editor, and how many of them its last delivered text holds. */
  private edits: Record<Side, number> = { left: 0, right: 0 };
  private delivered: Record<Side, number> = { left: 0, right: 0 };
  /** The screen is gone: whatever arrives later is let go at once. */
  private disposed = false;

  constructor(private readonly calls: VersionCalls) {}

  /** The side's text as the screen now has it (the editor's, with all its edits so far). */
  setText(side: Side, text: string): void {
    this.latest[side] = text;
    this.delivered[side] = this.edits[side];
  }

  /** The editor holds exactly the screen's text: no edit is still on its way. */
  private current(side: Side, text: string): boolean {
    return this.edits[side] === this.delivered[side] && this.latest[side] === text;
  }

  /** The side's text, named by its version when the host holds exactly this text. */
  named(side: Side, text: string): TextArg {
    const held = this.held[side];
    return textArg(text, held && held.text === text ? held.version : null);
  }

  /**
   * A comparison of `texts` answered with the versions the host holds them under. A side
   * whose text has changed since keeps what it has.
   */
  answered(texts: Record<Side, string>, versions: Record<Side, TextVersion>): void {
    for (const side of ['left', 'right'] as const) {
      const fresh = versions[side];
      const old = this.held[side];
      if (!this.disposed && this.current(side, texts[side])) {
        this.held[side] = { text: texts[side], version: fresh };
        if (old) this.drop(old.version);
      } else {
        this.drop(fresh);
      }
    }
  }

  /** Lets the host forget a version unless a side still holds it (a swap moves them across). */
  private drop(version: TextVersion): void {
    const holds = (side: Side) => this.held[side]?.version.id === version.id;
    if (!holds('left') && !holds('right')) this.calls.release(version);
  }

  swap(): void {
    this.held = { left: this.held.right, right: this.held.left };
    this.latest = { left: this.latest.right, right: this.latest.left };
    this.edits = { left: this.edits.right, right: this.edits.left };
    this.delivered = { ...this.edits };
  }

  /** What a side's editor mirror takes the version from and gives it back to. */
  holder(side: Side): VersionHolder {
    return {
      takeVersion: () => {
        const held = this.held[side];
        const fits = held !== null && this.current(side, held.text);
        this.edits[side]++;
        this.held[side] = null;
        // The edits apply to the editor's text: a version of any other text must not take them.
        if (held && !fits) {
          this.calls.release(held.version);
          return null;
        }
        return held?.version ?? null;
      },
      adoptVersion: (text, version) => {
        if (this.disposed || !this.current(side, text) || version.length !== text.length) {
          this.drop(version);
          return;
        }
        const old = this.held[side];
        this.held[side] = { text, version };
        if (old) this.drop(old.version);
      },
    };
  }

  dispose(): void {
    this.disposed = true;
    for (const side of ['left', 'right'] as const) {
      const held = this.held[side];
      if (held) this.calls.release(held.version);
      this.held[side] = null;
    }
  }
}
