// The output as numbered lines. Only the rows in view are drawn, on the shared fixed-row
// window (a list taller than the page can lay out scrolls in a bounded area), so an
// output of millions of lines scrolls as smoothly as one of ten; lines of an output the
// host holds are fetched as they come into view.
import { useEffect, useReducer, useRef } from 'react';
import { useFixedRows } from '../session/useFixedRows';
import type { LineSource } from './heldLines';
import { ROW_HEIGHT, gutterWidth } from './outputLines';

const OVERSCAN_ROWS = 20;

export function OutputLines({ source, fontFamily }: { source: LineSource; fontFamily: string }) {
  const box = useRef<HTMLDivElement>(null);
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  useEffect(() => source.subscribe(redraw), [source]);

  const count = source.lineCount;
  const { items, totalSize } = useFixedRows(box, count, ROW_HEIGHT, OVERSCAN_ROWS);
  const first = items.length > 0 ? items[0].index : 0;
  const last = items.length > 0 ? items[items.length - 1].index : -1;
  useEffect(() => {
    if (last >= first) source.want(first, last);
  }, [source, first, last]);

  const gutter = gutterWidth(count);
  return (
    <div ref={box} className="qn-query-output" data-testid="query-output" data-line-count={count} style={{ fontFamily }}>
      <div className="qn-query-lines" style={{ height: totalSize }}>
        <div className="qn-query-gutter-band" style={{ width: gutter }} />
        {items.map(({ index, start }) => {
          const line = source.line(index);
          return (
            <div key={index} className="qn-query-line" style={{ top: start, height: ROW_HEIGHT }} data-testid="query-line" data-index={index}>
              <span className="qn-query-gutter" style={{ width: gutter }}>
                {index + 1}
              </span>
              <span className="qn-query-text">{line === undefined || line === '' ? ' ' : line}</span>
            </div>
          );
        })}
      </div>
    </div>
  );
}
