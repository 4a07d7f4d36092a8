// Draws its content once a stand-in for it comes near the part of the table view in
// view. A table drawn whole (fewer than 80 rows) draws every row, and the rows of a big
// document hold tables inside tables: drawn all at once, the Table tab of a 20 MB
// document put tens of thousands of cells on the page and held it for seconds. Nested
// tables far from the view wait as stand-ins until the user scrolls near them.
import { useEffect, useRef, useState, type ReactNode } from 'react';

/** How near counts: one more height of the scrolled area above and below it. */
const MARGIN = '100% 0px';

function scrolledArea(element: HTMLElement): Element | null {
  return element.parentElement?.closest('.qn-table-box, .qn-table-view') ?? null;
}

export function NearView({ children }: { children: ReactNode }) {
  const [near, setNear] = useState(typeof IntersectionObserver === 'undefined');
  const standIn = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const element = standIn.current;
    if (near || !element) return undefined;
    const observer = new IntersectionObserver((entries) => {
      if (entries.some((entry) => entry.isIntersecting)) setNear(true);
    }, { root: scrolledArea(element), rootMargin: MARGIN });
    observer.observe(element);
    return () => observer.disconnect();
  }, [near]);

  if (near) return children;
  return <div ref={standIn} className="qn-table-loading qn-table-far" data-testid="table-far" />;
}
