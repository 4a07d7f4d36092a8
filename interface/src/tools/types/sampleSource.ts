// The type generator's sample: every edit is checked in the core, and the last text
// that parsed is what Generate works on, so a sample mid-edit (invalid for a moment)
// still generates from its last good state. A big good text stays in the host under
// its version and is named, not sent, when generating.
import { textArg, type TextArg } from '../../bridge/textVersion';
import type { TypesCalls } from './typesCalls';

/** Above this many characters a sample is checked only once typing pauses longer. */
export const LARGE_SAMPLE_CHARS = 5 * 1024 * 1024;
export const CHECK_DELAY_MS = 150;
export const LARGE_CHECK_DELAY_MS = 800;

export class SampleSource {
  private good: TextArg | null = null;
  private edits = 0;
  /** The newest edit whose check has answered. */
  private answered = 0;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private waiting: { edit: number; text: string } | null = null;
  private running: Promise<void> = Promise.resolve();
  private disposed = false;

  constructor(private readonly calls: TypesCalls) {}

  edit(text: string): void {
    const edit = ++this.edits;
    if (this.timer !== null) clearTimeout(this.timer);
    this.waiting = { edit, text };
    this.timer = setTimeout(() => this.flush(), text.length > LARGE_SAMPLE_CHARS ? LARGE_CHECK_DELAY_MS : CHECK_DELAY_MS);
  }

  /** Resolves once the latest edit has been checked. */
  async settled(): Promise<void> {
    this.flush();
    await this.running;
  }

  /** The last text that parsed, or null when none has. */
  lastGood(): TextArg | null {
    return this.good;
  }

  dispose(): void {
    this.disposed = true;
    if (this.timer !== null) clearTimeout(this.timer);
    if (this.good?.version) this.calls.release(this.good.version);
    this.good = null;
  }

  private flush(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    const next = this.waiting;
    this.waiting = null;
    if (!next) return;
    const check = this.calls.check(next.text).then(
      (answer) => this.take(next.edit, next.text, answer.parses, answer.version),
      () => this.take(next.edit, next.text, false, null),
    );
    this.running = Promise.all([this.running, check]).then(() => {});
  }

  private take(edit: number, text: string, parses: boolean, version: TextArg['version']): void {
    // An older check answering late changes nothing; neither does one after the screen went.
    if (edit < this.answered || this.disposed) {
      if (version) this.calls.release(version);
      return;
    }
    this.answered = edit;
    if (!parses) {
      if (version) this.calls.release(version);
      return;
    }
    if (this.good?.version) this.calls.release(this.good.version);
    this.good = textArg(text, version);
  }
}
