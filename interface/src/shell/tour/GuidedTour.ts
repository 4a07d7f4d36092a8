// The guided tour over the workspace, run by driver.js (bundled: nothing is fetched).
// At most one runs at a time; however it ends — Done, closed, replaced, or the
// workspace going away — the end is stored and announced.
import { driver, type Driver, type DriveStep } from 'driver.js';
import 'driver.js/dist/driver.css';
import { t } from '../LocaleService';
import { preferenceStore, type KeyValueStore } from '../stores';
import { TOUR_COMPLETED_EVENT, TOUR_COMPLETED_KEY, findTarget, stepsForNow, type TourStep } from './tourSteps';
import './tour.css';

export const AUTO_START_DELAY_MS = 1000;
const LATE_REMEASURE_MS = [150, 400, 900];

interface RunningTour {
  tour: Driver;
  /** Runs the end action, once per tour. */
  finish(): void;
}

let running: RunningTour | null = null;

function afterTwoFrames(run: () => void): void {
  requestAnimationFrame(() => requestAnimationFrame(run));
}

function endAction(store: KeyValueStore): void {
  store.set(TOUR_COMPLETED_KEY, 'true');
  window.dispatchEvent(new Event(TOUR_COMPLETED_EVENT));
}

function driveStep(step: TourStep, tour: () => Driver | null): DriveStep {
  const driven: DriveStep = {
    element: step.target === null ? undefined : () => findTarget(step) as Element,
    popover: {
      title: t(`tour.${step.id}Title`),
      description: t(`tour.${step.id}`),
      side: step.side ?? 'bottom',
      align: step.align ?? 'start',
    },
    data: { id: step.id },
  };
  if (step.opens) {
    const event = step.opens;
    driven.onHighlightStarted = () => {
      window.dispatchEvent(new Event(event));
      // What the event opens is drawn in a later frame: find the target again then, and
      // move the highlight when it is now another element. A view that loads its
      // component first (the tree) shows up later still, so look a few more times.
      const remeasure = () => {
        const current = tour();
        if (!current || !current.isActive() || current.getActiveStep()?.data?.id !== step.id) return;
        const target = findTarget(step);
        if (target && target !== current.getActiveElement()) current.moveTo(current.getActiveIndex() ?? 0);
        else current.refresh();
      };
      afterTwoFrames(remeasure);
      for (const delay of LATE_REMEASURE_MS) setTimeout(remeasure, delay);
    };
  }
  return driven;
}

/** Ends a running tour (its end action runs), then starts a new one from the first step. */
export function startTour(store: KeyValueStore = preferenceStore): void {
  endTour();
  let self: Driver | null = null;
  let ended = false;
  const finish = () => {
    if (ended) return;
    ended = true;
    if (running?.tour === self) running = null;
    endAction(store);
  };
  const tour = driver({
    showProgress: true,
    animate: true,
    allowClose: true,
    overlayColor: 'rgb(0, 0, 0)',
    overlayOpacity: 0.5,
    stagePadding: 6,
    stageRadius: 8,
    nextBtnText: t('tour.next'),
    prevBtnText: t('tour.back'),
    doneBtnText: t('tour.done'),
    progressText: t('tour.progress'),
    closeBtnLabel: t('workspace.close'),
    popoverClass: 'qn-tour-popover',
    // The logo stays pressable above the overlay: its triple click starts the tour again.
    allowedElements: '.qn-nav-home',
    steps: stepsForNow().map((step) => driveStep(step, () => self)),
    // Done, the close button, Escape or the overlay. The component skips its own
    // destroyed hook when the tour is closed in the middle of a step's transition, so
    // the end is run here rather than left to that hook alone.
    onDestroyStarted: () => {
      tour.destroy();
      finish();
    },
    onDestroyed: finish,
  });
  self = tour;
  running = { tour, finish };
  tour.drive(0);
}

/** Ends the running tour, if any (its end action runs). */
export function endTour(): void {
  const current = running;
  running = null;
  if (!current) return;
  current.tour.destroy();
  current.finish();
}

export function tourRunning(): boolean {
  return running !== null;
}

/** Whether the tour starts by itself: it has never been finished or closed. */
export function tourPending(store: KeyValueStore = preferenceStore): boolean {
  const stored = store.get(TOUR_COMPLETED_KEY);
  return stored === null || stored === '';
}
