import { describe, expect, it, vi } from 'vitest';
import { LARGE_TEXT_CHARS } from '../editor/largeText';
import { KEPT_REPLACED_VERSIONS, createWorkspaceStore } from './workspaceStore';

// Huge texts, each built anew, so that equal texts are different strings as after Undo.
const huge = (mark: string) => mark + 'x'.repeat(LARGE_TEXT_CHARS) + mark;

describe('versions of huge texts replaced as a whole', () => {
  it('are named again when Undo brings their text back, and let go beyond the kept ones', () => {
    const release = vi.fn();
    const store = createWorkspaceStore(undefined, release);
    store.setText(huge('a'), { textVersion: { id: 1, length: huge('a').length } });
    store.setText(huge('b'), { textVersion: { id: 2, length: huge('b').length } });
    expect(release).not.toHaveBeenCalled();

    // Undo: the editor hands the earlier text back, without a version.
    store.setText(huge('a'));
    expect(store.get().textVersion).toEqual({ id: 1, length: huge('a').length });
    // Redo the same way.
    store.setText(huge('b'));
    expect(store.get().textVersion?.id).toBe(2);

    for (let id = 3; id < 4 + KEPT_REPLACED_VERSIONS; id++) store.setText(huge(String(id)), { textVersion: { id, length: huge(String(id)).length } });
    expect(release.mock.calls.map(([v]) => v.id)).toEqual([1, 2]);
    // A text that differs has no version, even of the same length.
    store.setText(huge('4').replace('x', 'y'));
    expect(store.get().textVersion).toBeNull();

    store.reset();
    expect(release.mock.calls.map(([v]) => v.id).sort()).toEqual([1, 2, 3, 4, 5]);
  });
});
