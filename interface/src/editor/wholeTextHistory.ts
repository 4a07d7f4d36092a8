// Undo and redo of a whole-text replacement of a huge text. Such a text gets an editor
// model of its own (an edit of a 100 MB model takes 5 s, and its undo 12 s); the model it
// replaced is kept, so Undo shows it again at once, after the new model's own edits are
// undone, and Redo goes forward again until the user edits anew.

/** What a pane's editor offers the history: its model now, and a way to show another. */
export interface HistoryModel {
  canUndo(): boolean;
  canRedo(): boolean;
  dispose(): void;
}

/** Whole-text models kept for Undo: each may hold a 100 MB text. */
export const KEPT_MODELS = 2;

export class WholeTextHistory<Model extends HistoryModel> {
  private back: Model[] = [];
  private forward: Model[] = [];

  /** `previous` was replaced as a whole by a new model. */
  replaced(previous: Model): void {
    this.back.push(previous);
    while (this.back.length > KEPT_MODELS) this.back.shift()?.dispose();
    this.dropForward();
  }

  /** The user changed the text (not an undo or redo): what was undone cannot come back. */
  edited(): void {
    this.dropForward();
  }

  /** The model to show for Undo from `current`, or null when the editor's own undo applies. */
  undo(current: Model): Model | null {
    if (current.canUndo() || this.back.length === 0) return null;
    const previous = this.back.pop() as Model;
    this.forward.push(current);
    return previous;
  }

  redo(current: Model): Model | null {
    if (current.canRedo() || this.forward.length === 0) return null;
    const next = this.forward.pop() as Model;
    this.back.push(current);
    return next;
  }

  dispose(): void {
    for (const model of [...this.back, ...this.forward]) model.dispose();
    this.back = [];
    this.forward = [];
  }

  private dropForward(): void {
    for (const model of this.forward) model.dispose();
    this.forward = [];
  }
}
