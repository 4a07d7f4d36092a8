// A big text the host holds, brought into the page a few MB at a time. One answer of
// 100 MB held the page for 4.5 s while the window took it in (7.0 s in all); pieces of
// 2 MB, one after another with the page free between them, took 4.7 s in all and none
// held the page for long (measured at load 6). Whoever builds something from the text
// (the editor's buffer) can take the pieces as they come instead of the whole at the end.
import type { CoreClient } from './core';
import type { TextVersion } from './textVersion';

export const PIECE_BYTES = 2 * 1024 * 1024;

/** Takes a text's pieces in order as they arrive. */
export interface PieceSink {
  piece(text: string): void;
  /** All pieces came; `text` is them put together. */
  finish(text: string): void;
  /** The text will not come (a failure, or a newer text). */
  abort(): void;
}

/** `opened`: the text is a file being opened (not an action's result). */
type SinkFactory = (length: number, opened: boolean) => PieceSink | null;

let sinkFactory: SinkFactory | null = null;

/** Registers who takes the pieces of the next texts that arrive (one sink per text). */
export function setPieceSink(factory: SinkFactory | null): void {
  sinkFactory = factory;
}

const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

interface PieceAnswer {
  end: number;
  size: number;
}

/** The whole held text of `version`, fetched piece by piece; `opened` when it is a file being opened. */
export async function fetchHeldText(
  client: Pick<CoreClient, 'callBulk'>,
  version: TextVersion,
  { pieceBytes = PIECE_BYTES, opened = false }: { pieceBytes?: number; opened?: boolean } = {},
): Promise<string> {
  const sink = sinkFactory?.(version.length, opened) ?? null;
  const pieces: string[] = [];
  try {
    for (let start = 0, size = 1; start < size; ) {
      const { result, body } = await client.callBulk<PieceAnswer>('text_piece', { textId: version.id, start, maxBytes: pieceBytes });
      if (!result || typeof result.end !== 'number' || typeof result.size !== 'number') throw new Error('The host answered text_piece in an unexpected form.');
      // An empty text is one empty piece; any other piece moves on.
      if (result.end <= start && result.size > start) throw new Error('The host answered text_piece without progress.');
      size = result.size;
      const piece = body ?? '';
      pieces.push(piece);
      sink?.piece(piece);
      start = result.end;
      // The page draws and takes input between pieces.
      await nextTask();
    }
    const text = pieces.join('');
    if (text.length !== version.length) throw new Error('The text arrived with a length other than the host announced.');
    sink?.finish(text);
    return text;
  } catch (error) {
    sink?.abort();
    throw error;
  }
}
