// The whole diagram as an image, whatever part of it is in view: the cards where they
// stand now (dragging included), their rows and cells, the footers and the edges, in
// the current theme. One scene of shapes is written as SVG text or drawn on a canvas
// for PNG, so both formats show the same picture.
import { OBJECT_ROW_HEIGHT, TABLE_COLUMN_WIDTH, TABLE_CORNER_WIDTH, TABLE_HEADER_HEIGHT, TABLE_ROW_HEIGHT } from './Cards';
import { edgePath, edgeRoutes } from './edgeGeometry';
import { cardFooter, nestedText } from './cardTexts';
import type { GraphColours } from './graphColours';
import type { CardData, GraphCell, GraphEdgeData } from './nodeGraphCalls';
import type { Point } from './layout';

export type ImageFormat = 'svg' | 'png';

export type Shape =
  | { kind: 'rect'; x: number; y: number; width: number; height: number; fill: string; stroke?: string; radius?: number }
  | { kind: 'line'; x1: number; y1: number; x2: number; y2: number; stroke: string }
  | { kind: 'path'; d: string; stroke: string; width: number }
  | { kind: 'text'; x: number; y: number; text: string; fill: string; size: number; anchor: 'start' | 'end'; bold?: boolean };

export interface Scene {
  width: number;
  height: number;
  background: string;
  font: string;
  shapes: Shape[];
}

export interface SceneInput {
  cards: readonly CardData[];
  edges: readonly GraphEdgeData[];
  positions: ReadonlyMap<string, Point>;
  colours: GraphColours;
  /** The colour of a value of each type. */
  valueColour: (type: string) => string;
  font: string;
  /** Width of a text in the scene's font at `size` px (to shorten what does not fit). */
  measure: (text: string, size: number) => number;
}

const MARGIN = 24;
const FONT_SIZE = 12;
const SMALL_SIZE = 11;
const PAD = 10;
const FOOTER_ROOM = 20;

/** `text` shortened with "…" until it fits `width` (whole characters only). */
export function fitText(text: string, width: number, size: number, measure: SceneInput['measure']): string {
  if (width <= 0) return '';
  if (measure(text, size) <= width) return text;
  const chars = Array.from(text);
  let low = 0;
  let high = chars.length;
  while (low < high) {
    const mid = Math.ceil((low + high) / 2);
    if (measure(chars.slice(0, mid).join('') + '\u2026', size) <= width) low = mid;
    else high = mid - 1;
  }
  return low === 0 ? '' : chars.slice(0, low).join('') + '\u2026';
}

function cellText(cell: GraphCell, input: SceneInput): { text: string; fill: string } {
  if (cell.kind === 'empty') return { text: '\u2014', fill: input.colours.muted };
  if (cell.kind === 'nested') return { text: nestedText(cell.childCount), fill: input.colours.muted };
  return { text: cell.valueText ?? '', fill: input.valueColour(cell.valueType ?? 'null') };
}

export function buildScene(input: SceneInput): Scene {
  const { cards, colours, measure } = input;
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const card of cards) {
    const at = input.positions.get(card.id) ?? { x: 0, y: 0 };
    minX = Math.min(minX, at.x);
    minY = Math.min(minY, at.y);
    maxX = Math.max(maxX, at.x + card.width);
    maxY = Math.max(maxY, at.y + card.height + FOOTER_ROOM);
  }
  if (cards.length === 0) minX = minY = maxX = maxY = 0;
  const dx = MARGIN - minX;
  const dy = MARGIN - minY;
  const shapes: Shape[] = [];
  const corner = (id: string) => {
    const at = input.positions.get(id) ?? { x: 0, y: 0 };
    return { x: at.x + dx, y: at.y + dy };
  };
  const byId = new Map(cards.map((card) => [card.id, card]));

  for (const route of edgeRoutes(cards, input.edges)) {
    const from = byId.get(route.source);
    const to = byId.get(route.target);
    if (!from || !to) continue;
    shapes.push({ kind: 'path', d: edgePath(corner(from.id), from, route.sourceTop, corner(to.id), to), stroke: colours.edge, width: 1.4 });
  }

  for (const card of cards) {
    const { x, y } = corner(card.id);
    shapes.push({ kind: 'rect', x, y, width: card.width, height: card.height, fill: colours.card, stroke: colours.cardBorder, radius: 6 });
    if (card.kind === 'object') {
      if (card.rows.length === 0) {
        shapes.push({ kind: 'text', x: x + PAD, y: y + 18, text: '{ }', fill: colours.muted, size: FONT_SIZE, anchor: 'start' });
      }
      card.rows.forEach((row, i) => {
        const top = y + OBJECT_ROW_HEIGHT * i;
        if (i > 0) shapes.push({ kind: 'line', x1: x, y1: top, x2: x + card.width, y2: top, stroke: colours.cardBorder });
        const half = (card.width - 3 * PAD) / 2;
        const key = fitText(row.keyShown, half, FONT_SIZE, measure);
        const keyWidth = key === '' ? 0 : measure(key, FONT_SIZE) + PAD;
        if (key !== '') shapes.push({ kind: 'text', x: x + PAD, y: top + 18, text: key, fill: colours.text, size: FONT_SIZE, anchor: 'start' });
        const value = cellText(row, input);
        const room = card.width - 2 * PAD - keyWidth;
        shapes.push({ kind: 'text', x: x + card.width - PAD, y: top + 18, text: fitText(value.text, room, FONT_SIZE, measure), fill: value.fill, size: FONT_SIZE, anchor: 'end' });
      });
    } else {
      shapes.push({ kind: 'rect', x, y, width: card.width, height: TABLE_HEADER_HEIGHT, fill: colours.header, radius: 6 });
      const columnX = (c: number) => x + 8 + TABLE_CORNER_WIDTH + TABLE_COLUMN_WIDTH * c;
      card.columns.forEach((column, c) => {
        shapes.push({ kind: 'text', x: columnX(c) + 4, y: y + 20, text: fitText(column.shown, TABLE_COLUMN_WIDTH - 8, SMALL_SIZE, measure), fill: colours.text, size: SMALL_SIZE, anchor: 'start', bold: true });
      });
      card.tableRows.forEach((row, r) => {
        const top = y + TABLE_HEADER_HEIGHT + TABLE_ROW_HEIGHT * r;
        shapes.push({ kind: 'line', x1: x, y1: top, x2: x + card.width, y2: top, stroke: colours.cardBorder });
        shapes.push({ kind: 'text', x: x + 8 + 4, y: top + 19, text: fitText(row.rowKeyShown, TABLE_CORNER_WIDTH - 8, SMALL_SIZE, measure), fill: colours.muted, size: SMALL_SIZE, anchor: 'start' });
        row.cells.forEach((cell, c) => {
          const value = cellText(cell, input);
          shapes.push({ kind: 'text', x: columnX(c) + 4, y: top + 19, text: fitText(value.text, TABLE_COLUMN_WIDTH - 8, SMALL_SIZE, measure), fill: value.fill, size: SMALL_SIZE, anchor: 'start' });
        });
      });
    }
    const footer = cardFooter(card);
    if (footer !== null) {
      shapes.push({ kind: 'text', x, y: y + card.height + 14, text: footer, fill: colours.muted, size: SMALL_SIZE, anchor: 'start' });
    }
  }
  return {
    width: Math.ceil(maxX - minX + 2 * MARGIN),
    height: Math.ceil(maxY - minY + 2 * MARGIN),
    background: colours.canvas,
    font: input.font,
    shapes,
  };
}

// Characters XML 1.0 does not allow (control characters, lone surrogates, U+FFFE and
// U+FFFF) become U+FFFD, so that any string of the document leaves a well-formed file.
const NOT_XML = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\uFFFE\uFFFF]|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

export function xmlText(text: string): string {
  return text
    .replace(NOT_XML, '\uFFFD')
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
}

export function sceneToSvg(scene: Scene): string {
  const out: string[] = [
    `<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="${scene.width}" height="${scene.height}" viewBox="0 0 ${scene.width} ${scene.height}" font-family="${xmlText(scene.font)}">`,
    `<rect x="0" y="0" width="${scene.width}" height="${scene.height}" fill="${scene.background}"/>`,
  ];
  for (const shape of scene.shapes) {
    switch (shape.kind) {
      case 'rect':
        out.push(
          `<rect x="${shape.x}" y="${shape.y}" width="${shape.width}" height="${shape.height}" rx="${shape.radius ?? 0}" fill="${shape.fill}"${shape.stroke ? ` stroke="${shape.stroke}"` : ''}/>`,
        );
        break;
      case 'line':
        out.push(`<line x1="${shape.x1}" y1="${shape.y1}" x2="${shape.x2}" y2="${shape.y2}" stroke="${shape.stroke}"/>`);
        break;
      case 'path':
        out.push(`<path d="${shape.d}" fill="none" stroke="${shape.stroke}" stroke-width="${shape.width}"/>`);
        break;
      case 'text':
        out.push(
          `<text x="${shape.x}" y="${shape.y}" fill="${shape.fill}" font-size="${shape.size}"${shape.anchor === 'end' ? ' text-anchor="end"' : ''}${shape.bold ? ' font-weight="600"' : ''} xml:space="preserve">${xmlText(shape.text)}</text>`,
        );
        break;
    }
  }
  out.push('</svg>\n');
  return out.join('\n');
}

/** Canvases larger than this are refused by the web view; big diagrams are drawn smaller. */
const MAX_CANVAS_SIDE = 16_000;
const MAX_CANVAS_AREA = 120_000_000;

export function pngScale(width: number, height: number, wanted = 2): number {
  return Math.min(wanted, MAX_CANVAS_SIDE / width, MAX_CANVAS_SIDE / height, Math.sqrt(MAX_CANVAS_AREA / (width * height)));
}

export function drawScene(scene: Scene, context: CanvasRenderingContext2D, scale: number): void {
  context.setTransform(scale, 0, 0, scale, 0, 0);
  context.fillStyle = scene.background;
  context.fillRect(0, 0, scene.width, scene.height);
  for (const shape of scene.shapes) {
    switch (shape.kind) {
      case 'rect':
        context.beginPath();
        context.roundRect(shape.x, shape.y, shape.width, shape.height, shape.radius ?? 0);
        context.fillStyle = shape.fill;
        context.fill();
        if (shape.stroke) {
          context.strokeStyle = shape.stroke;
          context.lineWidth = 1;
          context.stroke();
        }
        break;
      case 'line':
        context.beginPath();
        context.moveTo(shape.x1, shape.y1);
        context.lineTo(shape.x2, shape.y2);
        context.strokeStyle = shape.stroke;
        context.lineWidth = 1;
        context.stroke();
        break;
      case 'path':
        context.strokeStyle = shape.stroke;
        context.lineWidth = shape.width;
        context.stroke(new Path2D(shape.d));
        break;
      case 'text':
        context.font = `${shape.bold ? '600 ' : ''}${shape.size}px ${scene.font}`;
        context.fillStyle = shape.fill;
        context.textAlign = shape.anchor === 'end' ? 'right' : 'left';
        context.fillText(shape.text, shape.x, shape.y);
        break;
    }
  }
}

/** The scene as PNG bytes. */
export async function sceneToPng(scene: Scene): Promise<Uint8Array> {
  const scale = pngScale(scene.width, scene.height);
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.floor(scene.width * scale));
  canvas.height = Math.max(1, Math.floor(scene.height * scale));
  const context = canvas.getContext('2d');
  if (!context) throw new Error('No canvas to draw the image on');
  drawScene(scene, context, scale);
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
  if (!blob) throw new Error('The image could not be encoded');
  return new Uint8Array(await blob.arrayBuffer());
}

/** A text measurer in `font` (a CSS font-family list). */
export function canvasMeasure(font: string): SceneInput['measure'] {
  const context = document.createElement('canvas').getContext('2d');
  const cache = new Map<string, number>();
  return (text, size) => {
    if (!context) return text.length * size * 0.6;
    const key = `${size}\u0000${text}`;
    let width = cache.get(key);
    if (width === undefined) {
      context.font = `${size}px ${font}`;
      width = context.measureText(text).width;
      cache.set(key, width);
    }
    return width;
  };
}
