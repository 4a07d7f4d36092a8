import { describe, expect, it } from 'vitest';
import { GalaxySimulation } from './galaxySimulation';

const SETTINGS = { velocityDecay: 0.3, alphaDecay: 0.02, theta: 1.5 };

/** A root with `branches` containers of `leaves` members each, as source/target pairs. */
function tree(branches: number, leaves: number): { count: number; links: Int32Array } {
  const pairs: number[] = [];
  let next = 1;
  for (let b = 0; b < branches; b++) {
    const branch = next++;
    pairs.push(0, branch);
    for (let l = 0; l < leaves; l++) pairs.push(branch, next++);
  }
  return { count: next, links: Int32Array.from(pairs) };
}

function meanLinkLength(sim: GalaxySimulation, links: Int32Array): number {
  let sum = 0;
  for (let i = 0; i < links.length; i += 2) sum += Math.hypot(sim.x[links[i]] - sim.x[links[i + 1]], sim.y[links[i]] - sim.y[links[i + 1]]);
  return sum / (links.length / 2);
}

function settle(sim: GalaxySimulation, ticks = 300) {
  for (let i = 0; i < ticks; i++) sim.tick();
}

describe('galaxy simulation', () => {
  it('the quadtree approximation spreads the graph as the exact pairwise sum does, centred on the origin', () => {
    const { count, links } = tree(20, 12);
    const approximate = new GalaxySimulation(count, links, SETTINGS);
    const exact = new GalaxySimulation(count, links, { ...SETTINGS, theta: 1e-9 });
    settle(approximate);
    settle(exact);
    const [a, e] = [meanLinkLength(approximate, links), meanLinkLength(exact, links)];
    expect(e).toBeGreaterThan(30);
    expect(Math.abs(a - e) / e).toBeLessThan(0.1);
    const mean = (values: Float64Array) => values.reduce((s, v) => s + v, 0) / values.length;
    // Centring comes before the step, so the centre is near the origin, not on it.
    expect(Math.abs(mean(approximate.x))).toBeLessThan(1);
    expect(Math.abs(mean(approximate.y))).toBeLessThan(1);
    for (let i = 0; i < count; i++) expect(Number.isFinite(approximate.x[i]) && Number.isFinite(approximate.y[i])).toBe(true);
  });

  it('two linked nodes settle apart, pulled to about the link length', () => {
    const sim = new GalaxySimulation(2, Int32Array.from([0, 1]), SETTINGS);
    settle(sim);
    const distance = Math.hypot(sim.x[0] - sim.x[1], sim.y[0] - sim.y[1]);
    expect(distance).toBeGreaterThan(30);
    expect(distance).toBeLessThan(45);
  });

  it('a held node stays where it is put until released; links to unknown nodes are ignored', () => {
    const { count, links } = tree(3, 3);
    const withStray = Int32Array.from([...links, 0, 99, -1, 2]);
    const sim = new GalaxySimulation(count, withStray, SETTINGS);
    sim.hold(2, 500, -200);
    settle(sim, 50);
    // Centring moves the others around it; the held node is put back each tick.
    expect([sim.x[2], sim.y[2]]).toEqual([500, -200]);
    sim.release(2);
    sim.alpha = 1;
    settle(sim, 50);
    expect(sim.x[2]).not.toBe(500);
  });

  it('nodes on one spot are pushed apart without ever becoming NaN', () => {
    const sim = new GalaxySimulation(30, new Int32Array(0), SETTINGS);
    for (let i = 0; i < 30; i++) sim.hold(i, 7, 7);
    for (let i = 0; i < 30; i++) sim.release(i);
    settle(sim, 100);
    const spots = new Set<string>();
    for (let i = 0; i < 30; i++) {
      expect(Number.isFinite(sim.x[i]) && Number.isFinite(sim.y[i])).toBe(true);
      spots.add(`${sim.x[i]},${sim.y[i]}`);
    }
    expect(spots.size).toBe(30);
  });
});
