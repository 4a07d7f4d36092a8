// The stored view type, split ratio and the what's-new flag.
import { preferenceStore, type KeyValueStore } from '../shell/stores';
import { isViewType, type ViewType } from './workspaceStore';

export const VIEW_TYPE_KEY = 'json-viewer-view-type';
export const DUAL_SPLIT_KEY = 'json-viewer-dual-split';
export const WHATS_NEW_KEY = 'quillon-whats-new-seen-2026-11-07-0.1.8';
export const TOUR_COMPLETED_KEY = 'quillon-tour-completed-v3';

export const MIN_SPLIT = 0.2;
export const MAX_SPLIT = 0.8;
export const SPLIT_STEP = 0.02;

export function clampSplit(ratio: number): number {
  return Math.min(MAX_SPLIT, Math.max(MIN_SPLIT, ratio));
}

/** The stored ratio, clamped; null when nothing usable is stored. */
export function readSplit(store: KeyValueStore = preferenceStore): number | null {
  const stored = store.get(DUAL_SPLIT_KEY);
  if (stored === null || stored.trim() === '') return null;
  const ratio = Number(stored);
  return Number.isFinite(ratio) ? clampSplit(ratio) : null;
}

export function storeSplit(ratio: number, store: KeyValueStore = preferenceStore): void {
  store.set(DUAL_SPLIT_KEY, String(ratio));
}

export function readViewType(store: KeyValueStore = preferenceStore): ViewType | null {
  const stored = store.get(VIEW_TYPE_KEY);
  return isViewType(stored) ? stored : null;
}

export function storeViewType(view: ViewType, store: KeyValueStore = preferenceStore): void {
  store.set(VIEW_TYPE_KEY, view);
}
