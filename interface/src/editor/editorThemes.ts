// The two editor themes: the standard light and dark ones with our own accents.
import type * as Monaco from 'monaco-editor/editor';

export const LIGHT_EDITOR_THEME = 'quillon-light';
export const DARK_EDITOR_THEME = 'quillon-dark';

export function defineEditorThemes(monaco: typeof Monaco): void {
  monaco.editor.defineTheme(LIGHT_EDITOR_THEME, {
    base: 'vs',
    inherit: true,
    rules: [],
    colors: {
      'editorCursor.foreground': '#000000',
      'scrollbarSlider.background': '#f59e0b66',
      'scrollbarSlider.hoverBackground': '#f59e0baa',
      'scrollbarSlider.activeBackground': '#d97706cc',
      'editorError.foreground': '#dc2626',
      'editorWarning.foreground': '#d97706',
      'editorOverviewRuler.errorForeground': '#dc2626',
      'editorOverviewRuler.warningForeground': '#d97706',
    },
  });
  monaco.editor.defineTheme(DARK_EDITOR_THEME, {
    base: 'vs-dark',
    inherit: true,
    rules: [],
    colors: {
      'scrollbarSlider.background': '#7c3aed66',
      'scrollbarSlider.hoverBackground': '#8b5cf6aa',
      'scrollbarSlider.activeBackground': '#a78bfacc',
      'editorError.foreground': '#f87171',
      'editorWarning.foreground': '#fbbf24',
      'editorOverviewRuler.errorForeground': '#f87171',
      'editorOverviewRuler.warningForeground': '#fbbf24',
    },
  });
}
