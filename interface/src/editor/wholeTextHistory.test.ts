import { describe, expect, it } from 'vitest';
import { KEPT_MODELS, WholeTextHistory, type HistoryModel } from './wholeTextHistory';

class FakeModel implements HistoryModel {
  ownUndo = false;
  ownRedo = false;
  disposed = false;
  constructor(readonly name: string) {}
  canUndo() {
    return this.ownUndo;
  }
  canRedo() {
    return this.ownRedo;
  }
  dispose() {
    this.disposed = true;
  }
}

describe('whole-text undo of huge texts', () => {
  it('undoes the model’s own edits first, then each replacement, and redoes them until a new edit', () => {
    const history = new WholeTextHistory<FakeModel>();
    const [opened, beautified, minified] = [new FakeModel('opened'), new FakeModel('beautified'), new FakeModel('minified')];
    history.replaced(opened);
    history.replaced(beautified);
    // Typing on the minified text: the editor undoes that first.
    minified.ownUndo = true;
    expect(history.undo(minified)).toBeNull();
    minified.ownUndo = false;
    expect(history.undo(minified)?.name).toBe('beautified');
    expect(history.undo(beautified)?.name).toBe('opened');
    expect(history.undo(opened)).toBeNull();
    expect(history.redo(opened)?.name).toBe('beautified');
    // An edit after an undo: the minified text cannot come back, and its model is freed.
    history.edited();
    expect(minified.disposed).toBe(true);
    expect(history.redo(beautified)).toBeNull();
    expect(history.undo(beautified)?.name).toBe('opened');
  });

  it('keeps only the latest replaced models', () => {
    const history = new WholeTextHistory<FakeModel>();
    const models = Array.from({ length: KEPT_MODELS + 1 }, (_, i) => new FakeModel(`m${i}`));
    for (const model of models) history.replaced(model);
    expect(models[0].disposed).toBe(true);
    expect(models.slice(1).every((m) => !m.disposed)).toBe(true);
    let current = new FakeModel('now');
    const undone: string[] = [];
    for (let next = history.undo(current); next; next = history.undo(current)) {
      undone.push(next.name);
      current = next;
    }
    expect(undone).toEqual(models.slice(1).reverse().map((m) => m.name));
  });
});
