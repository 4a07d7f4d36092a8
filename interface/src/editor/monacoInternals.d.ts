// The editor's undo and redo commands: one implementation per focus kind, the highest
// priority first; an implementation answering true ends the search.
declare module 'monaco-editor/editor/browser/editorExtensions' {
  interface MultiCommand {
    addImplementation(priority: number, name: string, implementation: () => boolean): { dispose(): void };
  }
  export const UndoCommand: MultiCommand;
  export const RedoCommand: MultiCommand;
}
