// The output as numbered lines. Only the rows in view are drawn, so an output of a
// million lines scrolls as smoothly as one of ten.
import { useLayoutEffect, useRef, useState } from 'react';
import { ROW_HEIGHT, gutterWidth, visibleRows } from './outputLines';

export function OutputLines({ lines, fontFamily }: { lines: string[]; fontFamily: string }) {
  const box = useRef<HTMLDivElement>(null);
  const [view, setView] = useState({ top: 0, height: 600 });

  useLayoutEffect(() => {
    const element = box.current;
    if (!element) return undefined;
    const measure = () => setView({ top: element.scrollTop, height: element.clientHeight || 600 });
    measure();
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    observer?.observe(element);
    return () => observer?.disconnect();
  }, []);

  const { from, to } = visibleRows(view.top, view.height, lines.length);
  const gutter = gutterWidth(lines.length);
  const rows = [];
  for (let i = from; i < to; i += 1) {
    rows.push(
      <div key={i} className="qn-query-line" style={{ top: i * ROW_HEIGHT, height: ROW_HEIGHT }} data-testid="query-line">
        <span className="qn-query-gutter" style={{ width: gutter }}>
          {i + 1}
        </span>
        <span className="qn-query-text">{lines[i] === '' ? ' ' : lines[i]}</span>
      </div>,
    );
  }
  return (
    <div
      ref={box}
      className="qn-query-output"
      data-testid="query-output"
      data-line-count={lines.length}
      style={{ fontFamily }}
      onScroll={(event) => setView({ top: event.currentTarget.scrollTop, height: event.currentTarget.clientHeight || 600 })}
    >
      <div className="qn-query-lines" style={{ height: lines.length * ROW_HEIGHT }}>
        <div className="qn-query-gutter-band" style={{ width: gutter }} />
        {rows}
      </div>
    </div>
  );
}
