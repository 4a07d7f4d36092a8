// The "Export" button of the diagram and its two choices.
import { useEffect, useRef, useState } from 'react';
import { t } from '../../shell/LocaleService';
import type { ImageFormat } from './exportImage';

export function ExportMenu({ disabled, onChoose }: { disabled: boolean; onChoose: (format: ImageFormat) => void }) {
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return undefined;
    const onDown = (event: PointerEvent) => {
      if (box.current && !box.current.contains(event.target as globalThis.Node)) setOpen(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setOpen(false);
    };
    window.addEventListener('pointerdown', onDown);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('pointerdown', onDown);
      window.removeEventListener('keydown', onKey);
    };
  }, [open]);
  const choose = (format: ImageFormat) => {
    setOpen(false);
    onChoose(format);
  };
  return (
    <div className="qn-graph-export" ref={box}>
      <button
        type="button"
        className="qn-graph-button"
        data-testid="node-graph-export"
        aria-haspopup="menu"
        aria-expanded={open}
        disabled={disabled}
        title={t('nodeGraph.exportTitle')}
        onClick={() => setOpen((shown) => !shown)}
      >
        {t('nodeGraph.export')}
      </button>
      {open && (
        <div className="qn-graph-export-menu" role="menu">
          <button type="button" role="menuitem" data-testid="node-graph-export-svg" onClick={() => choose('svg')}>
            {t('nodeGraph.exportSvg')}
          </button>
          <button type="button" role="menuitem" data-testid="node-graph-export-png" onClick={() => choose('png')}>
            {t('nodeGraph.exportPng')}
          </button>
        </div>
      )}
    </div>
  );
}
