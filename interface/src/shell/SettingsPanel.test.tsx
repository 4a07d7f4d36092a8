import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { EditorPreferences, resetEditorPreferences } from '../editor/EditorPreferences';
import { LocaleService } from './LocaleService';
import { CHECK_UPDATES_EVENT, SettingsPanel, TOUR_OPEN_SETTINGS_EVENT } from './SettingsPanel';
import { ThemeService } from './ThemeService';

afterEach(() => {
  cleanup();
  LocaleService.reset();
  window.localStorage.clear();
  resetEditorPreferences();
});

const panel = () => screen.queryByTestId('settings-panel');
const press = (id: string) => act(() => screen.getByTestId(id).click());
const escape = () => act(() => void fireEvent.keyDown(window, { key: 'Escape' }));

describe('settings panel', () => {
  it('switches the theme, the two layout switches, the font and the language', () => {
    ThemeService.setTheme('light');
    render(<SettingsPanel />);
    press('settings-button');
    expect(screen.getByTestId('settings-appearance').textContent).toContain('Switch to dark mode');
    press('settings-theme-switch');
    expect(ThemeService.theme).toBe('dark');
    expect(screen.getByTestId('settings-appearance').textContent).toContain('Switch to light mode');
    press('settings-compact-switch');
    expect(EditorPreferences.values.compactToolbar).toBe(true);
    expect(screen.getByTestId('settings-compact').textContent).toContain('Hide action button labels');
    press('settings-dual-switch');
    expect(EditorPreferences.values.dualMode).toBe(true);

    press('settings-font');
    press('settings-font-option-JetBrains Mono');
    expect(EditorPreferences.values.fontFamily).toContain('jetbrains');
    expect(screen.queryByTestId('settings-font-list')).toBeNull();
    expect(panel()).not.toBeNull();

    press('settings-language');
    press('settings-language-option-de');
    expect(LocaleService.locale).toBe('de');
    expect(screen.getByTestId('settings-language').textContent).toContain('Deutsch');
    expect(screen.getByTestId('settings-check-updates').textContent).toContain('Check for updates');
    ThemeService.setTheme('light');
  });

  it('closes the list on the first Escape and the panel on the second; a row toggles its list', () => {
    render(<SettingsPanel />);
    press('settings-button');
    press('settings-language');
    press('settings-font');
    expect(screen.getByTestId('settings-font-list')).toBeTruthy();
    press('settings-font');
    expect(screen.queryByTestId('settings-font-list')).toBeNull();
    press('settings-language');
    escape();
    expect(screen.queryByTestId('settings-language-list')).toBeNull();
    expect(panel()).not.toBeNull();
    escape();
    expect(panel()).toBeNull();
  });

  it('stays open for a press on the tour, closes on any other press outside', () => {
    render(
      <>
        <SettingsPanel />
        <div className="driver-popover" data-testid="tour-popover" />
        <div data-testid="elsewhere" />
      </>,
    );
    act(() => void window.dispatchEvent(new Event(TOUR_OPEN_SETTINGS_EVENT)));
    expect(panel()).not.toBeNull();
    act(() => void fireEvent.mouseDown(screen.getByTestId('tour-popover')));
    expect(panel()).not.toBeNull();
    act(() => void fireEvent.mouseDown(screen.getByTestId('elsewhere')));
    expect(panel()).toBeNull();
  });

  it('closes before asking for a manual update check', () => {
    render(<SettingsPanel />);
    let openWhenAsked: boolean | null = null;
    const onCheck = () => (openWhenAsked = panel() !== null);
    window.addEventListener(CHECK_UPDATES_EVENT, onCheck);
    press('settings-button');
    expect(screen.getByTestId('settings-version').textContent).toBe('Updates');
    press('settings-check-updates');
    window.removeEventListener(CHECK_UPDATES_EVENT, onCheck);
    expect(openWhenAsked).not.toBeNull();
    expect(panel()).toBeNull();
  });
});
