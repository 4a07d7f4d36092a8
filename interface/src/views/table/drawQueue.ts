// Changes that put many elements on the page (a table's rows arriving, a nested table's
// stand-in turning into its table) wait here and are drawn a few at a time, each frame
// stopping once its share of time is spent. A big document's tables otherwise came
// back from the core in batches and were drawn in one go, holding the page for half a
// second at a time: a tab clicked meanwhile waited for all of them. Between two frames
// the page handles input, and a view that goes away cancels what it still had waiting.
import { flushSync } from 'react-dom';

/** The time the queued changes may take in one frame, their drawing included. */
export const FRAME_BUDGET_MS = 8;

const jobs: (() => void)[] = [];
let frame = 0;

function drawSome(): void {
  frame = 0;
  const start = performance.now();
  // At least one change per frame, so that a costly one cannot hold up the rest.
  do {
    const job = jobs.shift();
    if (!job) break;
    // Drawn now, so that the time it took counts against this frame's share.
    flushSync(job);
  } while (jobs.length > 0 && performance.now() - start < FRAME_BUDGET_MS);
  if (jobs.length > 0) frame = requestAnimationFrame(drawSome);
}

/** Runs `change` (a state update) in a coming frame; the returned function cancels it. */
export function drawSoon(change: () => void): () => void {
  jobs.push(change);
  if (frame === 0) frame = requestAnimationFrame(drawSome);
  return () => {
    const at = jobs.indexOf(change);
    if (at >= 0) jobs.splice(at, 1);
  };
}
