import { afterEach, describe, expect, it } from 'vitest';
import { TOUR_STEPS, findTarget, stepsForNow } from './tourSteps';
import { t } from '../LocaleService';

afterEach(() => {
  document.body.innerHTML = '';
});

describe('tour steps', () => {
  it('has 26 steps, each with its texts in the dictionary', () => {
    expect(TOUR_STEPS).toHaveLength(26);
    for (const step of TOUR_STEPS) {
      expect(t(`tour.${step.id}Title`)).not.toBe(`tour.${step.id}Title`);
      expect(t(`tour.${step.id}`)).not.toBe(`tour.${step.id}`);
    }
  });

  it('leaves out the performance step while its button is not on the page', () => {
    expect(stepsForNow().map((s) => s.id)).not.toContain('performance');
    document.body.innerHTML = '<button id="tour-btn-performance"></button>';
    expect(stepsForNow()).toHaveLength(26);
  });

  it('finds the Types entry when the More menu is open, else the More button', () => {
    const types = TOUR_STEPS.find((s) => s.id === 'types')!;
    document.body.innerHTML = '<button id="tour-nav-more"></button>';
    expect(findTarget(types)?.id).toBe('tour-nav-more');
    document.body.innerHTML += '<button id="tour-more-types"></button>';
    expect(findTarget(types)?.id).toBe('tour-more-types');
    expect(findTarget(TOUR_STEPS[0])).toBeUndefined();
  });
});
