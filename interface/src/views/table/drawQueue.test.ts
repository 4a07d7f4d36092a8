import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { drawSoon, FRAME_BUDGET_MS } from './drawQueue';

// Frames run when the test says so; each change "takes" the time it is given.
let frames: FrameRequestCallback[] = [];
let clock = 0;
const nextFrame = () => {
  const due = frames;
  frames = [];
  due.forEach((run) => run(clock));
};

beforeEach(() => {
  frames = [];
  vi.stubGlobal('requestAnimationFrame', (run: FrameRequestCallback) => frames.push(run));
  vi.spyOn(performance, 'now').mockImplementation(() => clock);
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('drawSoon', () => {
  it("runs changes in frames, each frame stopping once its share of time is spent", () => {
    const ran: string[] = [];
    const taking = (name: string, ms: number) => () => {
      ran.push(name);
      clock += ms;
    };
    drawSoon(taking('a', 3));
    drawSoon(taking('b', 3));
    drawSoon(taking('c', FRAME_BUDGET_MS * 10));
    drawSoon(taking('d', 1));
    expect(ran).toEqual([]);
    nextFrame();
    // a and b fit; c starts while time is left and overruns, so d waits.
    expect(ran).toEqual(['a', 'b', 'c']);
    nextFrame();
    expect(ran).toEqual(['a', 'b', 'c', 'd']);
    expect(frames).toHaveLength(0);
  });

  it('runs at least one change per frame, and never one that was cancelled', () => {
    const ran: string[] = [];
    drawSoon(() => {
      ran.push('slow');
      clock += FRAME_BUDGET_MS * 5;
    });
    const cancel = drawSoon(() => ran.push('cancelled'));
    drawSoon(() => ran.push('next'));
    cancel();
    nextFrame();
    expect(ran).toEqual(['slow']);
    nextFrame();
    expect(ran).toEqual(['slow', 'next']);
  });
});
