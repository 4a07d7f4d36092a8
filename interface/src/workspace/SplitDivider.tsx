// The divider between the text and the view in dual mode: dragged with the pointer or
// moved with the arrow keys; the ratio is stored when a drag ends or a key moves it.
import { useRef, type KeyboardEvent, type PointerEvent, type RefObject } from 'react';
import { t } from '../shell/LocaleService';
import { SPLIT_STEP, clampSplit } from './layoutPrefs';

export interface SplitDividerProps {
  ratio: number;
  area: RefObject<HTMLElement | null>;
  onChange(ratio: number): void;
  onCommit(ratio: number): void;
}

export function ratioForKey(key: string, ratio: number): number | null {
  if (key === 'ArrowRight' || key === 'ArrowDown') return clampSplit(ratio + SPLIT_STEP);
  if (key === 'ArrowLeft' || key === 'ArrowUp') return clampSplit(ratio - SPLIT_STEP);
  return null;
}

export function SplitDivider({ ratio, area, onChange, onCommit }: SplitDividerProps) {
  const dragging = useRef(false);
  const latest = useRef(ratio);
  latest.current = ratio;

  const endDrag = (event: PointerEvent<HTMLDivElement>) => {
    if (!dragging.current) return;
    dragging.current = false;
    document.body.classList.remove('qn-resizing');
    try {
      event.currentTarget.releasePointerCapture(event.pointerId);
    } catch {
      // already released
    }
    onCommit(latest.current);
  };

  return (
    <div
      className="qn-divider"
      role="separator"
      aria-orientation="vertical"
      aria-label={t('workspace.resizePanes')}
      aria-valuenow={Math.round(ratio * 100)}
      aria-valuemin={20}
      aria-valuemax={80}
      title={t('workspace.resizePanesTitle')}
      tabIndex={0}
      data-testid="split-divider"
      onPointerDown={(event) => {
        event.preventDefault();
        dragging.current = true;
        document.body.classList.add('qn-resizing');
        event.currentTarget.setPointerCapture(event.pointerId);
      }}
      onPointerMove={(event) => {
        if (!dragging.current) return;
        const box = area.current?.getBoundingClientRect();
        if (!box || box.width <= 0) return;
        const next = clampSplit((event.clientX - box.left) / box.width);
        latest.current = next;
        onChange(next);
      }}
      onPointerUp={endDrag}
      onPointerCancel={endDrag}
      onKeyDown={(event: KeyboardEvent<HTMLDivElement>) => {
        const next = ratioForKey(event.key, ratio);
        if (next === null) return;
        event.preventDefault();
        onChange(next);
        onCommit(next);
      }}
    />
  );
}
