// How a galaxy node and link are drawn each frame, given the current zoom.
import type { GalaxyNodeData, GalaxyType } from './galaxyCalls';

export const GALAXY_TYPES: readonly GalaxyType[] = ['root', 'object', 'array', 'string', 'number', 'boolean', 'null'];

export const TYPE_COLOURS: Record<GalaxyType, { dot: string; glow: string }> = {
  root: { dot: '#f472b6', glow: 'rgba(244, 114, 182, 0.6)' },
  object: { dot: '#60a5fa', glow: 'rgba(96, 165, 250, 0.5)' },
  array: { dot: '#a78bfa', glow: 'rgba(167, 139, 250, 0.5)' },
  string: { dot: '#4ade80', glow: 'rgba(74, 222, 128, 0.4)' },
  number: { dot: '#fb923c', glow: 'rgba(251, 146, 60, 0.4)' },
  boolean: { dot: '#f87171', glow: 'rgba(248, 113, 113, 0.4)' },
  null: { dot: '#94a3b8', glow: 'rgba(148, 163, 184, 0.3)' },
};

/** A node as the renderer holds it: the core's record and the simulation's position. */
export type PlacedNode = GalaxyNodeData & { x?: number; y?: number };

export function sizeFactor(type: GalaxyType, childCount: number): number {
  switch (type) {
    case 'root': return 2.5;
    case 'object': return 1.5 + Math.min(0.05 * childCount, 1);
    case 'array': return 1.5 + Math.min(0.03 * childCount, 0.8);
    case 'string': return 0.9;
    case 'number': return 0.85;
    case 'boolean': return 0.8;
    case 'null': return 0.7;
  }
}

export function nodeRadius(node: Pick<GalaxyNodeData, 'type' | 'childCount'>, zoom: number): number {
  return Math.max((6 * sizeFactor(node.type, node.childCount)) / Math.sqrt(zoom), 3);
}

export function labelSize(zoom: number): number {
  return Math.max(12 / zoom, 3);
}

/** The root counts as empty when it is null, false, 0 or the empty string. */
export function isEmptyRoot(root: GalaxyNodeData | undefined): boolean {
  return root !== undefined && ['null', 'false', '0', '""'].includes(root.valueText ?? '');
}

function finite(value: number | undefined): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

export function drawNode(
  node: PlacedNode,
  ctx: CanvasRenderingContext2D,
  zoom: number,
  marked: boolean,
  fontFamily: string,
): void {
  const { x, y } = node;
  if (!finite(x) || !finite(y)) return;
  const colours = TYPE_COLOURS[node.type];
  const f = labelSize(zoom);
  const r = nodeRadius(node, zoom);

  const glow = (marked ? 2.5 : 1.8) * r;
  const gradient = ctx.createRadialGradient(x, y, 0, x, y, glow);
  gradient.addColorStop(0, colours.glow);
  gradient.addColorStop(1, 'rgba(0, 0, 0, 0)');
  ctx.beginPath();
  ctx.arc(x, y, glow, 0, 2 * Math.PI);
  ctx.fillStyle = gradient;
  ctx.fill();

  ctx.beginPath();
  ctx.arc(x, y, r, 0, 2 * Math.PI);
  ctx.fillStyle = colours.dot;
  ctx.fill();
  if (marked) {
    ctx.strokeStyle = '#ffffff';
    ctx.lineWidth = 2 / zoom;
    ctx.stroke();
  }

  ctx.beginPath();
  ctx.arc(x - 0.3 * r, y - 0.3 * r, 0.3 * r, 0, 2 * Math.PI);
  ctx.fillStyle = 'rgba(255, 255, 255, 0.3)';
  ctx.fill();

  if (zoom > 0.5 || marked) {
    ctx.font = `${marked ? 'bold ' : ''}${f}px ${fontFamily}`;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillStyle = 'rgba(0, 0, 0, 0.8)';
    ctx.fillText(node.name, x + 0.5, y + r + f + 0.5);
    ctx.fillStyle = '#ffffff';
    ctx.fillText(node.name, x, y + r + f);
  }

  if (marked && node.valueLabel !== undefined && zoom > 0.8) {
    ctx.font = `${0.8 * f}px ${fontFamily}`;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillStyle = '#94a3b8';
    ctx.fillText(node.valueLabel, x, y + r + 2.5 * f);
  }
}

export function drawLink(
  source: PlacedNode,
  target: PlacedNode,
  ctx: CanvasRenderingContext2D,
  zoom: number,
): void {
  if (!finite(source.x) || !finite(source.y) || !finite(target.x) || !finite(target.y)) return;
  const gradient = ctx.createLinearGradient(source.x, source.y, target.x, target.y);
  gradient.addColorStop(0, `${TYPE_COLOURS[source.type].dot}80`);
  gradient.addColorStop(1, `${TYPE_COLOURS[target.type].dot}80`);
  ctx.beginPath();
  ctx.moveTo(source.x, source.y);
  ctx.lineTo(target.x, target.y);
  ctx.strokeStyle = gradient;
  ctx.lineWidth = Math.max(1.5 / zoom, 0.5);
  ctx.stroke();
}
