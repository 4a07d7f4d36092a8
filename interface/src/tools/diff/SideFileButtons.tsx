// A side's Import button (a hidden file chooser, reset after each choice so the same
// file can be chosen again) and its Export menu (JSON or TXT), which closes after a
// file is written or when the pointer is pressed outside it.
import { useEffect, useRef, useState } from 'react';
import { t } from '../../shell/LocaleService';
import { IMPORT_ACCEPT } from '../../workspace/documentFiles';
import { ExportIcon, ImportIcon } from '../../workspace/toolbarIcons';
import type { ExportKind, Side } from './diffFiles';

export function ImportButton({ side, onFile }: { side: Side; onFile(file: File): void }) {
  const input = useRef<HTMLInputElement>(null);
  return (
    <>
      <button type="button" className="qn-tool-action" data-testid={`diff-import-${side}`} onClick={() => input.current?.click()}>
        <ImportIcon />
        {t(side === 'left' ? 'diff.importLeft' : 'diff.importRight')}
      </button>
      <input
        ref={input}
        type="file"
        hidden
        accept={IMPORT_ACCEPT}
        data-testid={`diff-import-${side}-input`}
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = '';
          if (file) onFile(file);
        }}
      />
    </>
  );
}

export function ExportMenu({ side, onExport }: { side: Side; onExport(kind: ExportKind): Promise<boolean> }) {
  const [open, setOpen] = useState(false);
  // The toolbar scrolls sideways, which would clip a menu placed inside it.
  const [place, setPlace] = useState({ top: 0, left: 0 });
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return undefined;
    const onPress = (event: Event) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', onPress, true);
    return () => document.removeEventListener('mousedown', onPress, true);
  }, [open]);

  const choose = async (kind: ExportKind) => {
    if (await onExport(kind)) setOpen(false);
  };

  return (
    <div className="qn-tool-menu" ref={root}>
      <button
        type="button"
        className="qn-tool-action"
        aria-haspopup="menu"
        aria-expanded={open}
        data-testid={`diff-export-${side}`}
        onClick={(event) => {
          const box = event.currentTarget.getBoundingClientRect();
          setPlace({ top: box.bottom + 4, left: box.left });
          setOpen((was) => !was);
        }}
      >
        <ExportIcon />
        {t(side === 'left' ? 'diff.exportLeft' : 'diff.exportRight')}
      </button>
      {open && (
        <div className="qn-tool-menu-list" role="menu" style={{ position: 'fixed', top: place.top, left: place.left, right: 'auto' }} data-testid={`diff-export-${side}-menu`}>
          {(['json', 'txt'] as const).map((kind) => (
            <button
              key={kind}
              type="button"
              role="menuitem"
              className="qn-tool-menu-item"
              data-testid={`diff-export-${side}-${kind}`}
              onClick={() => void choose(kind)}
            >
              {t(kind === 'json' ? 'diff.exportJson' : 'diff.exportTxt')}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
