// The numbered output: lines, the gutter and the window of rows drawn.

export const ROW_HEIGHT = 20;

/** The output's lines; an empty output has none. */
export function splitLines(output: string): string[] {
  return output === '' ? [] : output.split('\n');
}

/** Wide enough for the line count's digits, never narrower than 40 pixels. */
export function gutterWidth(lineCount: number): number {
  const digits = String(Math.max(lineCount, 1)).length;
  return Math.max(9 * digits + 16, 40);
}

/** The rows to draw for a scroll position, with a margin either side. */
export function visibleRows(scrollTop: number, viewHeight: number, total: number, margin = 20): { from: number; to: number } {
  const from = Math.min(total, Math.max(0, Math.floor(scrollTop / ROW_HEIGHT) - margin));
  const to = Math.min(total, Math.ceil((scrollTop + viewHeight) / ROW_HEIGHT) + margin);
  return { from, to: Math.max(from, to) };
}
