// Names a stretch of a screen's work in the page's performance timeline, where the
// window benchmarks read where a stall went. Costs nothing when nobody reads it.
export function measureSince(name: string, start: number): void {
  try {
    performance.measure(name, { start, end: performance.now() });
  } catch {
    // A page without the timeline's options: the stretch goes unnamed.
  }
}

export const now = (): number => performance.now();
