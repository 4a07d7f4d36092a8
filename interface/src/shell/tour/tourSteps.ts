// The guided tour's steps: what each points at, its texts (by dictionary key), where
// the popover sits, and what a step asks the page to open first.
import type { Alignment, Side } from 'driver.js';
import { TOUR_COMPLETED_KEY } from '../../workspace/layoutPrefs';
import { TOUR_COMPLETED_EVENT, TOUR_OPEN_TREE_EVENT } from '../../workspace/useTourHooks';
import { TOUR_OPEN_MORE_EVENT } from '../NavigationBar';
import { TOUR_OPEN_SETTINGS_EVENT } from '../SettingsPanel';

export { TOUR_COMPLETED_EVENT, TOUR_COMPLETED_KEY, TOUR_OPEN_MORE_EVENT, TOUR_OPEN_SETTINGS_EVENT, TOUR_OPEN_TREE_EVENT };

export interface TourStep {
  /** The step's name and the stem of its text keys ("tour.<id>Title", "tour.<id>"). */
  id: string;
  /** An element id, a finding rule, or none (the popover in the middle of the page). */
  target: string | (() => Element | null) | null;
  side?: Side;
  align?: Alignment;
  /** Window event sent when the step's highlight starts; the target is found again two frames later. */
  opens?: string;
}

const byId = (id: string) => () => document.getElementById(id);

/** The first of the ids that is on the page (and drawn), else null. */
export function firstShown(...ids: string[]): Element | null {
  for (const id of ids) {
    const element = document.getElementById(id);
    if (element && element.getClientRects().length > 0) return element;
  }
  return null;
}

// The tree's search button, while the tree shows it.
function treeSearchButton(): Element | null {
  return firstShown('tour-btn-tree-search') ?? document.querySelector('[data-testid="tree-search-button"]');
}

export const TOUR_STEPS: readonly TourStep[] = [
  { id: 'welcome', target: null },
  { id: 'text', target: 'tour-tab-text' },
  { id: 'actions', target: 'tour-action-bar', side: 'bottom', align: 'center' },
  { id: 'paste', target: 'tour-btn-paste' },
  { id: 'beautify', target: 'tour-btn-beautify' },
  { id: 'minify', target: 'tour-btn-minify' },
  { id: 'stringify', target: 'tour-btn-stringify' },
  { id: 'parse', target: 'tour-btn-parse' },
  { id: 'performance', target: 'tour-btn-performance' },
  { id: 'fix', target: 'tour-btn-fix' },
  { id: 'clear', target: 'tour-btn-clear' },
  { id: 'import', target: 'tour-btn-import' },
  { id: 'export', target: 'tour-btn-export' },
  { id: 'fontSize', target: 'tour-font-size', side: 'bottom', align: 'end' },
  { id: 'shortcuts', target: 'tour-btn-shortcuts', side: 'bottom', align: 'end' },
  { id: 'views', target: 'tour-tab-viewer' },
  { id: 'stats', target: 'tour-tab-stats' },
  { id: 'jq', target: 'tour-tab-jq' },
  {
    id: 'search',
    target: () => treeSearchButton() ?? document.getElementById('tour-nav-viewer'),
    side: 'bottom',
    align: 'end',
    opens: TOUR_OPEN_TREE_EVENT,
  },
  { id: 'viewer', target: 'tour-nav-viewer' },
  { id: 'diff', target: 'tour-nav-diff' },
  { id: 'schema', target: 'tour-nav-schema' },
  { id: 'jwt', target: 'tour-nav-jwt' },
  {
    id: 'types',
    target: () => document.getElementById('tour-more-types') ?? document.getElementById('tour-nav-more'),
    opens: TOUR_OPEN_MORE_EVENT,
  },
  { id: 'dual', target: 'tour-settings-dual', side: 'left', align: 'start', opens: TOUR_OPEN_SETTINGS_EVENT },
  {
    id: 'settings',
    target: () => firstShown('tour-settings-panel', 'tour-btn-settings') ?? document.getElementById('tour-nav-viewer'),
    side: 'bottom',
    align: 'end',
    opens: TOUR_OPEN_SETTINGS_EVENT,
  },
];

/** The steps of a tour created now: the performance step only while its button is on the page. */
export function stepsForNow(): TourStep[] {
  const performanceShown = document.getElementById('tour-btn-performance') !== null;
  return TOUR_STEPS.filter((step) => step.id !== 'performance' || performanceShown);
}

/** Where a step points right now; undefined centres the popover. */
export function findTarget(step: TourStep): Element | undefined {
  if (step.target === null) return undefined;
  const found = typeof step.target === 'string' ? byId(step.target)() : step.target();
  return found ?? undefined;
}
