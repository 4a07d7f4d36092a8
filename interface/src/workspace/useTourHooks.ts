// What the guided tour asks of the workspace (the tree in the viewer), and the
// what's-new dialog, shown once per installation and version after the tour.
import { useEffect } from 'react';
import { preferenceStore } from '../shell/stores';
import type { WorkspaceContext } from './context';
import { TOUR_COMPLETED_KEY, WHATS_NEW_KEY } from './layoutPrefs';

export const TOUR_OPEN_TREE_EVENT = 'quillon-tour-open-tree';
export const TOUR_COMPLETED_EVENT = 'quillon-tour-completed';

/** The tour shows the tree in the viewer, without parsing. */
export function useTourOpenTree(ctx: WorkspaceContext): void {
  useEffect(() => {
    const openTree = () => ctx.store.update({ viewType: 'tree', activeTab: 'viewer' });
    window.addEventListener(TOUR_OPEN_TREE_EVENT, openTree);
    return () => window.removeEventListener(TOUR_OPEN_TREE_EVENT, openTree);
  }, [ctx]);
}

export function useWhatsNewTrigger(ctx: WorkspaceContext): void {
  useEffect(() => {
    let seen: string | null;
    try {
      seen = window.localStorage.getItem(WHATS_NEW_KEY);
    } catch {
      return undefined;
    }
    if (seen === 'true') return undefined;
    const timers: ReturnType<typeof setTimeout>[] = [];
    const show = (delay: number) =>
      timers.push(
        setTimeout(() => {
          if (preferenceStore.get(WHATS_NEW_KEY) !== 'true') ctx.store.update({ whatsNewOpen: true });
        }, delay),
      );
    const onTourDone = () => show(400);
    if (preferenceStore.get(TOUR_COMPLETED_KEY) === 'true') show(900);
    else window.addEventListener(TOUR_COMPLETED_EVENT, onTourDone);
    return () => {
      window.removeEventListener(TOUR_COMPLETED_EVENT, onTourDone);
      timers.forEach(clearTimeout);
    };
  }, [ctx]);
}
