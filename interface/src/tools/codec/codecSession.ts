// What the encoder/decoder does with an edit: the edited field is kept, and the other
// one is replaced by the conversion once typing pauses. Only the latest conversion may
// land: an edit or a scheme change drops every answer still on its way. An edit above
// the size bound is refused (the field keeps its text; a field that size would hold
// the page for minutes anyway) and the screen says so.
import type { CodecCalls, Direction } from './codecCalls';

export const CONVERT_DELAY_MS = 150;
/** The largest text converted, in UTF-16 units (50 MB of ASCII). */
export const MAX_CONVERT_UNITS = 50 * 1024 * 1024;

export interface CodecState {
  scheme: string;
  encoded: string;
  decoded: string;
  /** Set after an edit too large to take: its size in UTF-16 units. */
  tooLarge: number | null;
}

export const INITIAL_STATE: CodecState = { scheme: 'base64', encoded: '', decoded: '', tooLarge: null };

export class CodecSession {
  private state: CodecState = INITIAL_STATE;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private running: AbortController | null = null;
  private readonly listeners = new Set<() => void>();

  constructor(private readonly calls: CodecCalls) {}

  get snapshot(): CodecState {
    return this.state;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  editEncoded(text: string): void {
    if (this.refused(text)) return;
    this.set({ encoded: text });
    this.schedule('decode', text, CONVERT_DELAY_MS);
  }

  editDecoded(text: string): void {
    if (this.refused(text)) return;
    this.set({ decoded: text });
    this.schedule('encode', text, CONVERT_DELAY_MS);
  }

  /** A new scheme re-encodes the decoded text at once; the decoded text stays. */
  chooseScheme(scheme: string): void {
    this.set({ scheme });
    this.schedule('encode', this.state.decoded, 0);
  }

  /** Drops the pending conversion (the screen is left). */
  dispose(): void {
    this.cancel();
  }

  private refused(text: string): boolean {
    if (text.length <= MAX_CONVERT_UNITS) return false;
    this.set({ tooLarge: text.length });
    return true;
  }

  private schedule(direction: Direction, text: string, delay: number): void {
    this.cancel();
    if (this.state.tooLarge !== null) this.set({ tooLarge: null });
    const run = () => {
      this.timer = null;
      this.convert(direction, text);
    };
    if (delay === 0) run();
    else this.timer = setTimeout(run, delay);
  }

  private convert(direction: Direction, text: string): void {
    const owner = new AbortController();
    this.running = owner;
    const target = direction === 'encode' ? 'encoded' : 'decoded';
    const land = (result: string) => {
      if (owner.signal.aborted) return;
      this.running = null;
      this.set({ [target]: result });
    };
    this.calls.convert(direction, this.state.scheme, text, owner.signal).then(land, (error: unknown) => {
      land(error instanceof Error ? error.message : String(error));
    });
  }

  private cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.running?.abort();
    this.running = null;
  }

  private set(change: Partial<CodecState>): void {
    this.state = { ...this.state, ...change };
    for (const listener of this.listeners) listener();
  }
}
