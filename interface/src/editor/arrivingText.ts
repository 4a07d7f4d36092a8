// A big file's text arrives from the host in pieces (bridge/heldText.ts). While it comes,
// the workspace editor shows its first piece read-only, so the user reads the file at
// once; and the editor's text buffer is measured piece by piece, so that the model of
// the whole text is made without a long pass at the end (about a second on 100 MB).
// The editor component loads in the background: the pieces that came before it did are
// given to its buffer once it is there.
import { setPieceSink, type PieceSink } from '../bridge/heldText';
import { LARGE_TEXT_CHARS } from './largeText';

/** Measures one text's buffer: made by the editor component once it has loaded. */
export interface BufferBuilder {
  piece(text: string): void;
  /** The buffer for `text` (all the pieces put together), or null when it does not fit. */
  finish(text: string): unknown;
}

interface Arrival {
  length: number;
  /** A file being opened shows its beginning; an action's result only has its buffer made. */
  opened: boolean;
  pieces: string[];
  builder: BufferBuilder | null;
}

let arrival: Arrival | null = null;
/**
 * The beginning of a text that has come and is on its way into the editor (a conversion
 * or the workspace's own steps come first): shown until then, so the editor does not
 * flash the previous text in between.
 */
let arrived: { preview: string; timer: ReturnType<typeof setTimeout> } | null = null;
/** Whoever shows the text ends the preview; this is only the bound for when none does. */
const ARRIVED_PREVIEW_MS = 5000;
let prepared: { text: string; buffer: unknown } | null = null;
let makeBuilder: (() => BufferBuilder) | null = null;
const listeners = new Set<() => void>();

const changed = () => {
  for (const listener of listeners) listener();
};

function sinkFor(length: number, opened: boolean): PieceSink | null {
  prepared = null;
  endArrivingPreview();
  if (length <= LARGE_TEXT_CHARS) return null;
  const mine: Arrival = { length, opened, pieces: [], builder: makeBuilder?.() ?? null };
  arrival = mine;
  const current = () => arrival === mine;
  return {
    piece(text) {
      if (!current()) return;
      mine.pieces.push(text);
      mine.builder?.piece(text);
      if (mine.pieces.length === 1 && opened) changed();
    },
    finish(text) {
      if (!current()) return;
      const buffer = mine.builder?.finish(text) ?? null;
      prepared = buffer ? { text, buffer } : null;
      arrival = null;
      const preview = mine.pieces[0];
      if (preview !== undefined && opened) arrived = { preview, timer: setTimeout(endArrivingPreview, ARRIVED_PREVIEW_MS) };
    },
    abort() {
      if (!current()) return;
      arrival = null;
      if (opened) changed();
    },
  };
}

setPieceSink(sinkFor);

/** The editor component is in place: it measures the arriving texts' buffers from now on. */
export function setBufferBuilder(make: () => BufferBuilder): void {
  makeBuilder = make;
  if (arrival && !arrival.builder) {
    const builder = make();
    for (const piece of arrival.pieces) builder.piece(piece);
    arrival.builder = builder;
  }
}

function dropArrived(): boolean {
  if (!arrived) return false;
  clearTimeout(arrived.timer);
  arrived = null;
  return true;
}

/** The text that arrived is shown now, or will not be: its preview goes. */
export function endArrivingPreview(): void {
  if (dropArrived()) changed();
}

/** The first piece of the text arriving now (or just arrived), or null when there is none. */
export function arrivingPreview(): string | null {
  return (arrival?.opened ? arrival.pieces[0] : undefined) ?? arrived?.preview ?? null;
}

/** The share of the arriving text that came so far, 0 to 1. */
export function arrivingShare(): number {
  if (!arrival?.opened) return 1;
  let units = 0;
  for (const piece of arrival.pieces) units += piece.length;
  return Math.min(1, units / arrival.length);
}

export function onArrivingChange(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/**
 * The buffer built for exactly `text`, once; null when there is none. The next model
 * made is the arrived text's or never will be (a converted file): either way the buffer goes.
 */
export function takePreparedBuffer(text: string): unknown {
  const kept = prepared;
  prepared = null;
  if (!kept || kept.text.length !== text.length || kept.text !== text) return null;
  return kept.buffer;
}
