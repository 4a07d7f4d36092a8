// The gear button of the navigation bar and the workspace settings it opens: theme,
// compact toolbar, dual mode, editor font, language, and the update check.
import { useEffect, useRef, useState } from 'react';
import { appVersion, isDesktopHost } from '../bridge/DesktopBridge';
import { EDITOR_FONTS, EditorPreferences, useEditorPreferences } from '../editor/EditorPreferences';
import { LOCALES, LocaleService, nativeNameOf, t, useLocale } from './LocaleService';
import { CheckMarkIcon, ChevronLeftIcon, FontIcon, GearIcon, GlobeIcon, MoonIcon, RefreshIcon, SunIcon } from './shellIcons';
import { ThemeService, useTheme } from './ThemeService';
import './settings.css';

export const TOUR_OPEN_SETTINGS_EVENT = 'quillon-tour-open-settings';
export const CHECK_UPDATES_EVENT = 'quillon-check-updates';

type SubList = 'font' | 'language' | null;

/** A press on the guided tour's popover or dimmed overlay leaves the panel open. */
function isTourElement(target: Element | null): boolean {
  return !!target?.closest('.driver-popover, .driver-overlay, .driver-active-element');
}

function Switch({ on, label, testId, onToggle }: { on: boolean; label: string; testId: string; onToggle(): void }) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={on}
      aria-label={label}
      className={on ? 'qn-switch on' : 'qn-switch'}
      data-testid={testId}
      onClick={onToggle}
    >
      <span className="qn-switch-knob" />
    </button>
  );
}

export function SettingsPanel() {
  const theme = useTheme();
  const locale = useLocale();
  const prefs = useEditorPreferences();
  const [open, setOpen] = useState(false);
  const [list, setList] = useState<SubList>(null);
  const [version, setVersion] = useState('');
  const trigger = useRef<HTMLButtonElement>(null);
  const panel = useRef<HTMLDivElement>(null);
  const subList = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!isDesktopHost()) return undefined;
    let alive = true;
    appVersion()
      .then((text) => alive && setVersion(text))
      .catch(() => {});
    return () => {
      alive = false;
    };
  }, []);

  useEffect(() => {
    const openForTour = () => {
      if (trigger.current && trigger.current.getClientRects().length > 0) setOpen(true);
    };
    window.addEventListener(TOUR_OPEN_SETTINGS_EVENT, openForTour);
    return () => window.removeEventListener(TOUR_OPEN_SETTINGS_EVENT, openForTour);
  }, []);

  useEffect(() => {
    if (!open) return undefined;
    const close = () => {
      setOpen(false);
      setList(null);
    };
    const onPress = (event: MouseEvent) => {
      const target = event.target as Element | null;
      if (!target) return;
      if (trigger.current?.contains(target) || panel.current?.contains(target) || subList.current?.contains(target)) return;
      if (isTourElement(target)) return;
      close();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      if (list !== null) setList(null);
      else close();
    };
    document.addEventListener('mousedown', onPress, true);
    window.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onPress, true);
      window.removeEventListener('keydown', onKey);
    };
  }, [open, list]);

  const toggleList = (which: Exclude<SubList, null>) => setList((shown) => (shown === which ? null : which));
  const fontName = EDITOR_FONTS.find((font) => font.id === prefs.fontFamily)?.name ?? EDITOR_FONTS[0].name;
  const dark = theme === 'dark';

  return (
    <div className="qn-settings" role="group" aria-label={t('nav.account')}>
      <button
        ref={trigger}
        type="button"
        id="tour-btn-settings"
        data-testid="settings-button"
        className={open ? 'qn-settings-trigger open' : 'qn-settings-trigger'}
        aria-label={t('settings.open')}
        title={t('settings.open')}
        aria-haspopup="dialog"
        aria-expanded={open}
        onClick={() => {
          setOpen((shown) => !shown);
          setList(null);
        }}
      >
        <GearIcon size={18} />
      </button>
      {open && (
        <div
          ref={panel}
          className="qn-settings-panel"
          role="dialog"
          aria-label={t('settings.title')}
          id="tour-settings-panel"
          data-testid="settings-panel"
        >
          <h2 className="qn-settings-title">{t('settings.title')}</h2>

          <div className="qn-settings-row" data-testid="settings-appearance">
            <span className="qn-settings-icon">{dark ? <MoonIcon size={16} /> : <SunIcon size={16} />}</span>
            <span className="qn-settings-text">
              <span className="qn-settings-name">{t('settings.appearance')}</span>
              <span className="qn-settings-detail">
                {dark ? t('settings.appearanceToLight') : t('settings.appearanceToDark')}
              </span>
            </span>
            <Switch on={dark} label={t('settings.appearance')} testId="settings-theme-switch" onToggle={ThemeService.toggleTheme} />
          </div>

          <div className="qn-settings-row" id="tour-settings-compact" data-testid="settings-compact">
            <span className="qn-settings-text">
              <span className="qn-settings-name">{t('settings.compactMode')}</span>
              <span className="qn-settings-detail">
                {prefs.compactToolbar ? t('settings.compactModeOn') : t('settings.compactModeOff')}
              </span>
            </span>
            <Switch
              on={prefs.compactToolbar}
              label={t('settings.compactMode')}
              testId="settings-compact-switch"
              onToggle={EditorPreferences.toggleCompactToolbar}
            />
          </div>

          <div className="qn-settings-row" id="tour-settings-dual" data-testid="settings-dual">
            <span className="qn-settings-text">
              <span className="qn-settings-name">{t('settings.dualMode')}</span>
              <span className="qn-settings-detail">
                {prefs.dualMode ? t('settings.dualModeOn') : t('settings.dualModeOff')}
              </span>
            </span>
            <Switch on={prefs.dualMode} label={t('settings.dualMode')} testId="settings-dual-switch" onToggle={EditorPreferences.toggleDualMode} />
          </div>

          <button
            type="button"
            className={list === 'font' ? 'qn-settings-row qn-settings-choice open' : 'qn-settings-row qn-settings-choice'}
            aria-expanded={list === 'font'}
            data-testid="settings-font"
            onClick={() => toggleList('font')}
          >
            <span className="qn-settings-icon">
              <FontIcon size={16} />
            </span>
            <span className="qn-settings-text">
              <span className="qn-settings-name">{t('settings.font')}</span>
              <span className="qn-settings-detail" style={{ fontFamily: prefs.fontFamily }}>
                {fontName}
              </span>
            </span>
            <ChevronLeftIcon />
          </button>

          <button
            type="button"
            className={list === 'language' ? 'qn-settings-row qn-settings-choice open' : 'qn-settings-row qn-settings-choice'}
            aria-expanded={list === 'language'}
            data-testid="settings-language"
            onClick={() => toggleList('language')}
          >
            <span className="qn-settings-icon">
              <GlobeIcon size={16} />
            </span>
            <span className="qn-settings-text">
              <span className="qn-settings-name">{t('settings.language')}</span>
              <span className="qn-settings-detail">{nativeNameOf(locale)}</span>
            </span>
            <ChevronLeftIcon />
          </button>

          <button
            type="button"
            className="qn-settings-row qn-settings-choice"
            data-testid="settings-check-updates"
            onClick={() => {
              setOpen(false);
              setList(null);
              window.dispatchEvent(new Event(CHECK_UPDATES_EVENT));
            }}
          >
            <span className="qn-settings-icon">
              <RefreshIcon size={16} />
            </span>
            <span className="qn-settings-text">
              <span className="qn-settings-name">{t('settings.checkUpdates')}</span>
              <span className="qn-settings-detail" data-testid="settings-version">
                {version ? `${t('settings.version')} ${version}` : t('settings.updates')}
              </span>
            </span>
          </button>

          {list !== null && (
            <div
              ref={subList}
              className="qn-settings-list"
              role="listbox"
              aria-label={t(list === 'font' ? 'settings.font' : 'settings.language')}
              data-testid={`settings-${list}-list`}
            >
              {list === 'font'
                ? EDITOR_FONTS.map((font) => (
                    <button
                      key={font.id}
                      type="button"
                      role="option"
                      aria-selected={font.id === prefs.fontFamily}
                      style={{ fontFamily: font.id }}
                      data-testid={`settings-font-option-${font.name}`}
                      onClick={() => {
                        EditorPreferences.setFontFamily(font.id);
                        setList(null);
                      }}
                    >
                      <span className="qn-settings-check">{font.id === prefs.fontFamily && <CheckMarkIcon />}</span>
                      {font.name}
                    </button>
                  ))
                : LOCALES.map((entry) => (
                    <button
                      key={entry.id}
                      type="button"
                      role="option"
                      lang={entry.htmlLang}
                      aria-selected={entry.id === locale}
                      data-testid={`settings-language-option-${entry.id}`}
                      onClick={() => {
                        LocaleService.setLocale(entry.id);
                        setList(null);
                      }}
                    >
                      <span className="qn-settings-check">{entry.id === locale && <CheckMarkIcon />}</span>
                      {entry.nativeName}
                    </button>
                  ))}
            </div>
          )}
        </div>
      )}
    </div>
  );
}
