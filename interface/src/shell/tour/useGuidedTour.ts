// The workspace's part in the tour: the automatic start on a first run, and the end
// of a running tour when the workspace goes away.
import { useEffect } from 'react';
import { AUTO_START_DELAY_MS, endTour, startTour, tourPending } from './GuidedTour';

/** Arms the automatic start; answers `startTour` for the logo's triple click. */
export function useGuidedTour(): () => void {
  useEffect(() => {
    const timer = tourPending() ? setTimeout(() => startTour(), AUTO_START_DELAY_MS) : undefined;
    return () => {
      clearTimeout(timer);
      endTour();
    };
  }, []);
  return startTour as () => void;
}
