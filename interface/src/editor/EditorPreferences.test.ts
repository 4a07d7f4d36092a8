import { afterEach, describe, expect, it } from 'vitest';
import {
  EDITOR_PREFS_EVENT,
  EditorPreferences,
  FONT_KEY,
  FONT_SIZE_KEY,
  fontSizeStep,
  readFont,
  readFontSize,
  readPrefs,
  resetEditorPreferences,
} from './EditorPreferences';

afterEach(() => {
  window.localStorage.clear();
  resetEditorPreferences();
});

describe('stored preferences', () => {
  it.each([
    ['9', 10],
    ['30', 24],
    ['14.7', 14],
    ['  +15px', 15],
    ['abc', 12],
    ['', 12],
  ])('a stored size %j reads %i', (stored, size) => {
    expect(readFontSize(stored)).toBe(size);
  });

  it('reads a font outside the table as Fira Code, flags only from exact texts', () => {
    expect(readFont('Comic Sans')).toBe('var(--font-fira-code), monospace');
    window.localStorage.setItem('json-viewer-dual-mode', 'TRUE');
    window.localStorage.setItem('json-viewer-compact-toolbar', 'true');
    expect(readPrefs()).toMatchObject({ dualMode: false, compactToolbar: true });
  });

  it('stores, clamps, refuses unknown fonts and raises the change notification', () => {
    let raised = 0;
    const count = () => raised++;
    window.addEventListener(EDITOR_PREFS_EVENT, count);
    EditorPreferences.setFontSize(40);
    expect(window.localStorage.getItem(FONT_SIZE_KEY)).toBe('24');
    expect(EditorPreferences.canIncreaseFontSize).toBe(false);
    EditorPreferences.setFontFamily('var(--font-geist-sans), sans-serif');
    EditorPreferences.setFontFamily('serif');
    expect(window.localStorage.getItem(FONT_KEY)).toBe('var(--font-geist-sans), sans-serif');
    EditorPreferences.toggleDualMode();
    expect(EditorPreferences.values.dualMode).toBe(true);
    expect(raised).toBe(3);
    window.removeEventListener(EDITOR_PREFS_EVENT, count);
  });
});

describe('font size shortcut', () => {
  const press = (init: Partial<KeyboardEvent>) =>
    fontSizeStep({ key: '', code: '', ctrlKey: false, metaKey: false, shiftKey: false, altKey: false, ...init });

  it.each([
    [{ key: '+', ctrlKey: true, shiftKey: true }, 1],
    [{ key: '=', code: 'Equal', ctrlKey: true, shiftKey: true }, 1],
    [{ key: '_', code: 'Minus', metaKey: true, shiftKey: true }, -1],
    [{ key: 'x', code: 'NumpadSubtract', ctrlKey: true, shiftKey: true }, -1],
    [{ key: '+', ctrlKey: true, shiftKey: true, altKey: true }, 0],
    [{ key: '+', ctrlKey: true }, 0],
  ])('%j steps %i', (init, step) => {
    expect(press(init)).toBe(step);
  });
});
