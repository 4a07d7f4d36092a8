// Parse requests to the core's ordered parse lane. Each request carries a whole-number
// id; an answer is handed to the caller recorded under its id and dropped when that id
// is no longer pending (the service was stopped, the screen went away).
import { ParseFailure, documentCalls, failureMessage, type DocumentCalls } from './documentCalls';
import type { ParsedDocument } from './workspaceStore';

export interface ParseResult {
  document: ParsedDocument | null;
  error?: string;
  durationMs: number;
}

type Waiting = (result: ParseResult) => void;

export class ParseService {
  isReady = false;
  private counter = 0;
  private readonly pending = new Map<number, Waiting>();
  private running = false;

  constructor(private readonly calls: DocumentCalls = documentCalls) {}

  start(): void {
    this.running = true;
    this.isReady = true;
  }

  /** Pending callers are never answered after this. */
  stop(): void {
    this.running = false;
    this.isReady = false;
    this.pending.clear();
  }

  get pendingCount(): number {
    return this.pending.size;
  }

  /** Never rejects: a failure answers `document` null and the message in `error`. */
  parseJson(text: string): Promise<ParseResult> {
    if (!this.running) return this.ask(text);
    const id = ++this.counter;
    return new Promise<ParseResult>((resolve) => {
      this.pending.set(id, resolve);
      this.ask(text).then((result) => this.receive(id, result));
    });
  }

  private receive(id: number, result: ParseResult): void {
    const waiting = this.pending.get(id);
    if (!waiting) return;
    this.pending.delete(id);
    waiting(result);
  }

  private async ask(text: string): Promise<ParseResult> {
    try {
      const reply = await this.calls.parseDocument(text);
      return { document: { id: reply.id, summary: reply.summary }, durationMs: reply.durationMs };
    } catch (error) {
      const message = failureMessage(error);
      const durationMs = error instanceof ParseFailure ? Math.round(error.durationMs) : 0;
      return { document: null, error: message === '' ? 'Invalid JSON' : message, durationMs };
    }
  }
}
