// A modal dialog over the window: closed by a press outside it, its close mark or Escape.
import { useEffect, type ReactNode } from 'react';
import { t } from './LocaleService';
import { CloseIcon } from './shellIcons';

export interface ModalProps {
  title: string;
  subtitle?: string;
  /** data-testid of the dialog; its backdrop and close mark get `-backdrop` and `-close`. */
  testId: string;
  className?: string;
  closeLabel?: string;
  onClose(): void;
  children: ReactNode;
}

export function Modal({ title, subtitle, testId, className, closeLabel, onClose, children }: ModalProps) {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        onClose();
      }
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [onClose]);
  return (
    <div className="qn-modal-backdrop" data-testid={`${testId}-backdrop`} onMouseDown={(event) => event.target === event.currentTarget && onClose()}>
      <div className={className ? `qn-modal ${className}` : 'qn-modal'} role="dialog" aria-modal="true" aria-label={title} data-testid={testId}>
        <div className="qn-modal-head">
          <div>
            <h2>{title}</h2>
            {subtitle && <p className="qn-modal-subtitle">{subtitle}</p>}
          </div>
          <button type="button" className="qn-modal-close" aria-label={closeLabel ?? t('workspace.close')} onClick={onClose} data-testid={`${testId}-close`}>
            <CloseIcon />
          </button>
        </div>
        {children}
      </div>
    </div>
  );
}
