// The editor's undo and redo commands: one implementation per focus kind, the highest
// priority first; an implementation answering true ends the search.
declare module 'monaco-editor/editor/browser/editorExtensions' {
  interface MultiCommand {
    addImplementation(priority: number, name: string, implementation: () => boolean): { dispose(): void };
  }
  export const UndoCommand: MultiCommand;
  export const RedoCommand: MultiCommand;
}

// The editor's text buffer builder: takes a text in pieces and measures its lines as
// they come, so that a model of a huge text is made without a second pass.
declare module 'monaco-editor/editor/common/model/pieceTreeTextBuffer/pieceTreeTextBufferBuilder' {
  export interface BufferChunk {
    buffer: string;
  }
  export interface PieceTreeTextBufferFactory {
    readonly _chunks: BufferChunk[];
    readonly _bom: string;
  }
  export class PieceTreeTextBufferBuilder {
    acceptChunk(chunk: string): void;
    finish(normalizeEOL?: boolean): PieceTreeTextBufferFactory;
  }
}
