// The editor's own text buffer, measured from a text's pieces as they arrive
// (arrivingText.ts): each piece's lines are found once, when it comes.
import { PieceTreeTextBufferBuilder, type PieceTreeTextBufferFactory } from 'monaco-editor/editor/common/model/pieceTreeTextBuffer/pieceTreeTextBufferBuilder';
import type { BufferBuilder } from './arrivingText';

/**
 * The pieces' own strings are swapped for parts of the whole text, which the page keeps
 * anyway, so the buffer holds no second copy; the measured lines stay. False when the
 * pieces do not add up to the text (the buffer is then not used).
 */
function shareWithText(buffer: PieceTreeTextBufferFactory, text: string): boolean {
  let at = buffer._bom.length;
  for (const chunk of buffer._chunks) at += chunk.buffer.length;
  if (at !== text.length) return false;
  at = buffer._bom.length;
  for (const chunk of buffer._chunks) {
    const end = at + chunk.buffer.length;
    chunk.buffer = text.substring(at, end);
    at = end;
  }
  return true;
}

export function measuredBuffer(): BufferBuilder {
  const builder = new PieceTreeTextBufferBuilder();
  return {
    piece: (text) => builder.acceptChunk(text),
    finish: (text) => {
      const buffer = builder.finish();
      return shareWithText(buffer, text) ? buffer : null;
    },
  };
}
