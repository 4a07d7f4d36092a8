import { describe, expect, it, vi } from 'vitest';
import { FETCH_MARGIN, HeldLines } from './heldLines';

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

function held(lineCount = 100_000) {
  const answers: { from: number; count: number; resolve: () => void }[] = [];
  const fetch = vi.fn(
    (from: number, count: number) =>
      new Promise<{ lineCount: number; lines: string[] }>((resolve) =>
        answers.push({ from, count, resolve: () => resolve({ lineCount, lines: Array.from({ length: count }, (_, i) => `#${from + i}`) }) }),
      ),
  );
  const lines = new HeldLines({ outputId: 1, lineCount, bytes: 1 << 24, lines: ['#0', '#1'] }, fetch);
  return { lines, fetch, answers };
}

describe('held output lines', () => {
  it('has its first lines at once and fetches a window around the rows in view', async () => {
    const { lines, fetch, answers } = held();
    expect([lines.lineCount, lines.line(1), lines.line(2)]).toEqual([100_000, '#1', undefined]);
    lines.want(0, 1);
    expect(fetch).not.toHaveBeenCalled();

    const drawn = vi.fn();
    lines.subscribe(drawn);
    lines.want(50_000, 50_040);
    expect(fetch).toHaveBeenCalledWith(50_000 - FETCH_MARGIN, 41 + 2 * FETCH_MARGIN);
    answers[0].resolve();
    await flush();
    expect(drawn).toHaveBeenCalledTimes(1);
    expect([lines.line(50_000), lines.line(50_040 + FETCH_MARGIN)]).toEqual(['#50000', '#50240']);
    lines.want(50_100, 50_140); // within what came: no new question
    expect(fetch).toHaveBeenCalledTimes(1);
  });

  it('asks only for where a fast scroll stopped, and drops answers once closed', async () => {
    const { lines, fetch, answers } = held();
    lines.want(1000, 1040);
    lines.want(2000, 2040);
    lines.want(90_000, 90_040);
    expect(fetch).toHaveBeenCalledTimes(1);
    answers[0].resolve();
    await flush();
    expect(fetch).toHaveBeenCalledTimes(2);
    expect(answers[1].from).toBe(90_000 - FETCH_MARGIN);

    const drawn = vi.fn();
    lines.subscribe(drawn);
    lines.close();
    answers[1].resolve();
    await flush();
    expect(drawn).not.toHaveBeenCalled();
    expect(lines.line(90_000)).toBeUndefined();
  });
});
