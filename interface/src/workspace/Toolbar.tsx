// The action toolbar: the text actions, Fix, Import, the Export menu, the font size
// stepper and the shortcuts button.
import { useEffect, useRef } from 'react';
import { EditorPreferences, MAX_FONT_SIZE, MIN_FONT_SIZE } from '../editor/EditorPreferences';
import { t } from '../shell/LocaleService';
import { ChevronDownIcon, KeyboardIcon } from '../shell/shellIcons';
import type { ExportFormat } from './documentCalls';
import { IMPORT_ACCEPT } from './documentFiles';
import { EXPORT_FORMATS } from './exportAction';
import {
  BeautifyIcon,
  ClearIcon,
  CopyIcon,
  ExportIcon,
  FixIcon,
  ImportIcon,
  MinifyIcon,
  ParseIcon,
  PasteIcon,
  PerformanceIcon,
  StringifyIcon,
  type ToolbarIcon,
} from './toolbarIcons';

export interface ToolbarProps {
  compact: boolean;
  fontSize: number;
  performanceMode: boolean;
  fixing: boolean;
  exportMenuOpen: boolean;
  onPaste(): void;
  onCopy(): void;
  onBeautify(): void;
  onMinify(): void;
  onStringify(): void;
  onParse(): void;
  onTogglePerformance(): void;
  onFix(): void;
  onClear(): void;
  onImport(file: File): void;
  onToggleExportMenu(open: boolean): void;
  onExport(format: ExportFormat): void;
  onShowShortcuts(): void;
}

interface ButtonSpec {
  id?: string;
  icon: ToolbarIcon;
  label: string;
  title: string;
  onClick(): void;
  testId: string;
  disabled?: boolean;
  pressed?: boolean;
  busy?: boolean;
}

function ToolButton({ spec, compact }: { spec: ButtonSpec; compact: boolean }) {
  return (
    <button
      type="button"
      id={spec.id}
      className={`qn-tool-button${spec.pressed ? ' pressed' : ''}`}
      title={spec.title}
      aria-label={spec.label}
      data-testid={spec.testId}
      disabled={spec.disabled}
      aria-pressed={spec.pressed}
      onClick={spec.onClick}
    >
      <span className={spec.busy ? 'qn-icon qn-spinner' : 'qn-icon'} aria-hidden="true">
        {spec.busy ? null : <spec.icon />}
      </span>
      {!compact && <span className="qn-tool-label">{spec.label}</span>}
    </button>
  );
}

export function Toolbar(props: ToolbarProps) {
  const { compact } = props;
  const fileInput = useRef<HTMLInputElement>(null);
  const exportButton = useRef<HTMLButtonElement>(null);
  const exportMenu = useRef<HTMLDivElement>(null);

  // A press anywhere outside the Export button and its menu closes the menu.
  useEffect(() => {
    if (!props.exportMenuOpen) return undefined;
    const onPress = (event: Event) => {
      const target = event.target as Node;
      if (exportButton.current?.contains(target) || exportMenu.current?.contains(target)) return;
      props.onToggleExportMenu(false);
    };
    document.addEventListener('mousedown', onPress, true);
    return () => document.removeEventListener('mousedown', onPress, true);
  }, [props.exportMenuOpen, props.onToggleExportMenu]);

  const buttons: ButtonSpec[] = [
    { id: 'tour-btn-paste', icon: PasteIcon, label: t('actions.paste'), title: t('actions.pasteTitle'), onClick: props.onPaste, testId: 'action-paste' },
    { icon: CopyIcon, label: t('actions.copy'), title: t('actions.copy'), onClick: props.onCopy, testId: 'action-copy' },
    { id: 'tour-btn-beautify', icon: BeautifyIcon, label: t('actions.beautify'), title: t('actions.beautifyTitle'), onClick: props.onBeautify, testId: 'action-beautify' },
    { id: 'tour-btn-minify', icon: MinifyIcon, label: t('actions.minify'), title: t('actions.minifyTitle'), onClick: props.onMinify, testId: 'action-minify' },
    { id: 'tour-btn-stringify', icon: StringifyIcon, label: t('actions.stringify'), title: t('actions.stringifyTitle'), onClick: props.onStringify, testId: 'action-stringify' },
    { id: 'tour-btn-parse', icon: ParseIcon, label: t('actions.parse'), title: t('actions.parseTitle'), onClick: props.onParse, testId: 'action-parse' },
    {
      id: 'tour-btn-performance',
      icon: PerformanceIcon,
      label: props.performanceMode ? t('actions.perfOn') : t('actions.perfOff'),
      title: t('actions.perfTitle'),
      onClick: props.onTogglePerformance,
      testId: 'action-performance',
      pressed: props.performanceMode,
    },
    {
      id: 'tour-btn-fix',
      icon: FixIcon,
      label: props.fixing ? t('actions.fixing') : t('actions.fix'),
      title: t('actions.fixTitle'),
      onClick: props.onFix,
      testId: 'action-fix',
      disabled: props.fixing,
      busy: props.fixing,
    },
    { id: 'tour-btn-clear', icon: ClearIcon, label: t('actions.clear'), title: t('actions.clearTitle'), onClick: props.onClear, testId: 'action-clear' },
    {
      id: 'tour-btn-import',
      icon: ImportIcon,
      label: t('actions.import'),
      title: t('actions.import'),
      onClick: () => fileInput.current?.click(),
      testId: 'action-import',
    },
  ];

  return (
    <div className="qn-toolbar" id="tour-action-bar" data-testid="toolbar" role="toolbar" aria-label="Actions">
      <div className="qn-toolbar-actions">
        {buttons.map((spec) => (
          <ToolButton key={spec.testId} spec={spec} compact={compact} />
        ))}
        <input
          ref={fileInput}
          type="file"
          accept={IMPORT_ACCEPT}
          hidden
          data-testid="import-input"
          onChange={(event) => {
            const file = event.target.files?.[0];
            // Reset, so that choosing the same file again is a new choice.
            event.target.value = '';
            if (file) props.onImport(file);
          }}
        />
        <div className="qn-export">
          <button
            ref={exportButton}
            type="button"
            id="tour-btn-export"
            className="qn-tool-button"
            title={t('actions.export')}
            aria-label={t('actions.export')}
            aria-haspopup="menu"
            aria-expanded={props.exportMenuOpen}
            data-testid="action-export"
            onClick={() => props.onToggleExportMenu(!props.exportMenuOpen)}
          >
            <span className="qn-icon" aria-hidden="true">
              <ExportIcon />
            </span>
            {!compact && <span className="qn-tool-label">{t('actions.export')}</span>}
            <span className="qn-icon" aria-hidden="true">
              <ChevronDownIcon size={12} />
            </span>
          </button>
          {props.exportMenuOpen && (
            <div ref={exportMenu} className="qn-export-menu" role="menu" data-testid="export-menu">
              {EXPORT_FORMATS.map((format) => (
                <button
                  key={format}
                  type="button"
                  role="menuitem"
                  data-testid={`export-${format}`}
                  onClick={() => props.onExport(format)}
                >
                  {format.toUpperCase()}
                </button>
              ))}
            </div>
          )}
        </div>
      </div>
      <div className="qn-toolbar-end">
        <div className="qn-font-size" id="tour-font-size">
          <button
            type="button"
            className="qn-tool-button"
            aria-label={t('workspace.decreaseFont')}
            title={t('workspace.decreaseFontTitle')}
            disabled={props.fontSize <= MIN_FONT_SIZE}
            data-testid="font-decrease"
            onClick={() => EditorPreferences.decreaseFontSize()}
          >
            A−
          </button>
          <span title={t('workspace.fontSizeTitle')} data-testid="font-size">
            {props.fontSize}px
          </span>
          <button
            type="button"
            className="qn-tool-button"
            aria-label={t('workspace.increaseFont')}
            title={t('workspace.increaseFontTitle')}
            disabled={props.fontSize >= MAX_FONT_SIZE}
            data-testid="font-increase"
            onClick={() => EditorPreferences.increaseFontSize()}
          >
            A+
          </button>
        </div>
        <button
          type="button"
          id="tour-btn-shortcuts"
          className="qn-tool-button"
          aria-label={t('workspace.shortcuts')}
          title={t('workspace.shortcuts')}
          data-testid="action-shortcuts"
          onClick={props.onShowShortcuts}
        >
          <span className="qn-icon" aria-hidden="true">
            <KeyboardIcon size={16} />
          </span>
        </button>
      </div>
    </div>
  );
}
