// Draws its content once a stand-in for it comes near the part of the table view in
// view. A table drawn whole (fewer than 80 rows) draws every row, and the rows of a big
// document hold tables inside tables: drawn all at once, the Table tab of a 20 MB
// document put tens of thousands of cells on the page and held it for seconds. Nested
// tables far from the view wait as stand-ins until the user scrolls near them, and those
// that come near together are drawn a few per frame, so that rows which grow as their
// tables fill push the later ones away before those are drawn.
import { useEffect, useRef, useState, type ReactNode } from 'react';

/** How near counts: one more height of the scrolled area above and below it. */
const MARGIN = '100% 0px';
/** Stand-ins turned into tables in one frame. */
const PER_FRAME = 4;

const waiting: (() => void)[] = [];
let frame = 0;

function revealSome(): void {
  frame = 0;
  for (const show of waiting.splice(0, PER_FRAME)) show();
  if (waiting.length > 0) frame = requestAnimationFrame(revealSome);
}

function queue(show: () => void): () => void {
  waiting.push(show);
  if (frame === 0) frame = requestAnimationFrame(revealSome);
  return () => {
    const at = waiting.indexOf(show);
    if (at >= 0) waiting.splice(at, 1);
  };
}

function scrolledArea(element: HTMLElement): Element | null {
  return element.parentElement?.closest('.qn-table-box, .qn-table-view') ?? null;
}

export function NearView({ children }: { children: ReactNode }) {
  const [near, setNear] = useState(typeof IntersectionObserver === 'undefined');
  const standIn = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const element = standIn.current;
    if (near || !element) return undefined;
    let unqueue: (() => void) | null = null;
    const observer = new IntersectionObserver(
      (entries) => {
        const latest = entries[entries.length - 1];
        if (latest.isIntersecting && !unqueue) {
          unqueue = queue(() => setNear(true));
        } else if (!latest.isIntersecting && unqueue) {
          // Moved away again before its turn (rows above it grew).
          unqueue();
          unqueue = null;
        }
      },
      { root: scrolledArea(element), rootMargin: MARGIN },
    );
    observer.observe(element);
    return () => {
      observer.disconnect();
      unqueue?.();
    };
  }, [near]);

  if (near) return children;
  return <div ref={standIn} className="qn-table-loading qn-table-far" data-testid="table-far" />;
}
