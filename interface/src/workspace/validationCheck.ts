// The advisory check 600 ms after each edit: the document limits and the markup
// notice, answered by the core. It never blocks anything.
import { t } from '../shell/LocaleService';
import type { WorkspaceContext } from './context';

export const VALIDATION_DELAY_MS = 600;
export const VALIDATION_CEILING_BYTES = 52_428_800;

/** UTF-8 length above the ceiling, without encoding the text when its length already decides. */
export function exceedsCeiling(text: string, ceiling = VALIDATION_CEILING_BYTES): boolean {
  if (text.length > ceiling) return true;
  if (text.length * 3 <= ceiling) return false;
  return new TextEncoder().encode(text).length > ceiling;
}

export class ValidationCheck {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private lastWarning: string | null = null;
  private markupNoticeShown = false;
  private run = 0;

  constructor(private readonly ctx: WorkspaceContext) {}

  textChanged(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.run++;
    this.timer = setTimeout(() => {
      this.timer = null;
      void this.check(this.run);
    }, VALIDATION_DELAY_MS);
  }

  stop(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.run++;
  }

  private warn(message: string): void {
    if (message !== this.lastWarning) this.ctx.notify.warning(message);
    this.lastWarning = message;
  }

  private async check(run: number): Promise<void> {
    const text = this.ctx.store.textArg();
    if (exceedsCeiling(text.text)) {
      this.warn(t('workspace.tooLargeToCheck'));
      return;
    }
    let reply;
    try {
      reply = await this.ctx.calls.validate(text);
    } catch {
      return; // advisory: a failed check says nothing
    }
    if (run !== this.run) return; // the text changed meanwhile; its own check follows
    if (reply.blank) return; // blank text is not checked
    if (reply.tooLarge) {
      this.warn(t('workspace.tooLargeToCheck'));
      return;
    }
    if (!reply.ok) {
      this.warn(reply.reason ?? t('workspace.invalidJsonCheck'));
      return;
    }
    this.lastWarning = null;
    if (reply.markup) {
      if (!this.markupNoticeShown) {
        this.markupNoticeShown = true;
        this.ctx.notify.info(t('workspace.markupNotice'));
      }
    } else {
      this.markupNoticeShown = false;
    }
  }
}
