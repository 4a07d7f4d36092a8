// The choice menu of the tool screens (the type generator's language, the
// encoder/decoder's scheme): a button showing the current label and a list that
// closes when a label is chosen or the pointer is pressed outside it.
import { useEffect, useRef, useState } from 'react';
import { CheckIcon, ChevronIcon } from './toolIcons';

export interface MenuChoice {
  id: string;
  label: string;
}

export interface ToolMenuProps {
  choices: readonly MenuChoice[];
  current: string;
  onChoose(id: string): void;
  /** Accessible name of the button. */
  label: string;
  testId: string;
  /** How the current entry is told apart in the list. */
  mark: 'check' | 'highlight';
}

export function ToolMenu({ choices, current, onChoose, label, testId, mark }: ToolMenuProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return undefined;
    const onPress = (event: Event) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setOpen(false);
    };
    document.addEventListener('mousedown', onPress, true);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onPress, true);
      document.removeEventListener('keydown', onKey);
    };
  }, [open]);

  const shown = choices.find((choice) => choice.id === current)?.label ?? current;
  return (
    <div className="qn-tool-menu" ref={root}>
      <button
        type="button"
        className="qn-tool-menu-button"
        aria-label={label}
        aria-haspopup="listbox"
        aria-expanded={open}
        data-testid={testId}
        onClick={() => setOpen((was) => !was)}
      >
        <span>{shown}</span>
        <ChevronIcon />
      </button>
      {open && (
        <div className="qn-tool-menu-list" role="listbox" aria-label={label} data-testid={`${testId}-list`}>
          {choices.map((choice) => (
            <button
              key={choice.id}
              type="button"
              role="option"
              aria-selected={choice.id === current}
              className={mark === 'highlight' && choice.id === current ? 'current' : undefined}
              data-testid={`${testId}-${choice.id}`}
              onClick={() => {
                setOpen(false);
                onChoose(choice.id);
              }}
            >
              {mark === 'check' && <span className="qn-tool-menu-check">{choice.id === current && <CheckIcon />}</span>}
              <span>{choice.label}</span>
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
