// The numbered output: its lines and the gutter.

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
