// The row menu: copy the value, the path or a one-member JSON snippet. A press anywhere
// outside it closes it.
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent as ReactKeyboardEvent } from 'react';
import { t } from '../../shell/LocaleService';

export type CopyKind = 'value' | 'path' | 'snippet';

const ENTRIES: readonly { kind: CopyKind; key: string }[] = [
  { kind: 'value', key: 'tree.copyValue' },
  { kind: 'path', key: 'tree.copyPath' },
  { kind: 'snippet', key: 'tree.copySnippet' },
];

export interface TreeContextMenuProps {
  x: number;
  y: number;
  onChoose(kind: CopyKind): void;
  onClose(): void;
}

export function TreeContextMenu({ x, y, onChoose, onClose }: TreeContextMenuProps) {
  const menu = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState({ left: x, top: y });

  // Kept inside the window when opened near its right or bottom edge.
  useLayoutEffect(() => {
    const box = menu.current?.getBoundingClientRect();
    if (!box) return;
    setPlace({
      left: Math.max(0, Math.min(x, window.innerWidth - box.width - 4)),
      top: Math.max(0, Math.min(y, window.innerHeight - box.height - 4)),
    });
  }, [x, y]);

  useEffect(() => {
    menu.current?.querySelector<HTMLElement>('[role="menuitem"]')?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        onClose();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  const onMenuKey = (event: ReactKeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
    event.preventDefault();
    const items = Array.from(menu.current?.querySelectorAll<HTMLElement>('[role="menuitem"]') ?? []);
    const at = items.indexOf(document.activeElement as HTMLElement);
    const next = (at + (event.key === 'ArrowDown' ? 1 : items.length - 1)) % items.length;
    items[next]?.focus();
  };

  return (
    <>
      <button
        type="button"
        className="qn-tree-menu-layer"
        aria-label={t('tree.closeMenu')}
        data-testid="tree-menu-layer"
        tabIndex={-1}
        onClick={onClose}
        onContextMenu={(event) => {
          event.preventDefault();
          onClose();
        }}
      />
      <div
        ref={menu}
        className="qn-tree-menu"
        role="menu"
        data-testid="tree-context-menu"
        style={{ left: place.left, top: place.top }}
        onKeyDown={onMenuKey}
        onContextMenu={(event) => event.preventDefault()}
      >
        {ENTRIES.map((entry) => (
          <button
            key={entry.kind}
            type="button"
            role="menuitem"
            data-testid={`tree-copy-${entry.kind}`}
            onClick={() => onChoose(entry.kind)}
          >
            {t(entry.key)}
          </button>
        ))}
      </div>
    </>
  );
}
