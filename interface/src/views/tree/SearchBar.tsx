// The tree's search bar. The workspace holds the query and the visibility; the bar
// reports every keystroke and shows whether the tree's filter leaves any row.
import { useImperativeHandle, useRef, type Ref } from 'react';
import { isBlank } from '../../workspace/context';
import { t } from '../../shell/LocaleService';
import { CloseIcon, SearchIcon } from '../../shell/shellIcons';

export interface SearchBarHandle {
  focusInput(): void;
}

export interface SearchBarProps {
  searchQuery: string;
  isVisible: boolean;
  hasResults: boolean;
  onSearchChange(query: string): void;
  onClear(): void;
  onClose(): void;
  ref?: Ref<SearchBarHandle>;
}

export function searchStatus(query: string, hasResults: boolean): string {
  if (isBlank(query)) return t('search.fullDocument');
  return hasResults ? t('search.filtered') : t('search.noResults');
}

export function SearchBar({ searchQuery, isVisible, hasResults, onSearchChange, onClear, onClose, ref }: SearchBarProps) {
  const input = useRef<HTMLInputElement>(null);
  useImperativeHandle(ref, () => ({ focusInput: () => input.current?.focus() }), []);
  if (!isVisible) return null;
  const active = !isBlank(searchQuery);
  return (
    <div className="qn-search-bar" data-testid="tree-search-bar" role="search">
      <div className={`qn-search-field${active ? ' active' : ''}`}>
        <span className="qn-search-icon" aria-hidden="true">
          <SearchIcon size={12} />
        </span>
        <input
          ref={input}
          type="text"
          value={searchQuery}
          placeholder={t('search.placeholder')}
          aria-label={t('search.placeholder')}
          spellCheck={false}
          autoComplete="off"
          data-testid="tree-search-input"
          onChange={(event) => onSearchChange(event.target.value)}
        />
        {searchQuery !== '' && (
          <button
            type="button"
            className="qn-search-clear"
            aria-label={t('search.clear')}
            title={t('search.clear')}
            data-testid="tree-search-clear"
            onClick={() => {
              onClear();
              input.current?.focus();
            }}
          >
            <CloseIcon size={12} />
          </button>
        )}
      </div>
      <span className="qn-search-status" role="status" data-testid="tree-search-status">
        {searchStatus(searchQuery, hasResults)}
      </span>
      <button
        type="button"
        className="qn-search-close"
        title={t('search.close')}
        aria-label={t('search.close')}
        data-testid="tree-search-close"
        onClick={onClose}
      >
        <CloseIcon size={12} />
      </button>
    </div>
  );
}
